// SPDX-License-Identifier: MIT
#pragma once
// The desktop's file write for the F3 export: the new content is written to a
// unique file beside the target, flushed to the disk and renamed over the
// target (rename on POSIX systems, MoveFileExW on Windows), so that a failed
// save leaves the file that was there as it was. A symbolic link or a
// read-only file in the target's place is refused, not followed or replaced.
#include <string>
#include <string_view>

namespace platform::sdl {

// Replaces the file at `path` with `bytes`. Throws std::runtime_error with the
// text of texts::cannotCreate(path) when the file cannot be written.
void replaceFile(const std::string& path, std::string_view bytes);

}  // namespace platform::sdl
