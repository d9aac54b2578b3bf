// SPDX-License-Identifier: MIT
// The F3 export's file write on Windows: the same contract as on POSIX
// systems (platform/sdl/replace_file.h), with the Windows calls for it. The new
// content goes to a file of its own beside the target, is flushed to the disk
// and moved over the target in one step (MoveFileExW, replacing and writing
// through), so that a failed save leaves the file that was there as it was.
#include "platform/sdl/replace_file.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/texts.h"

namespace platform::sdl {

namespace texts = core::texts;

namespace {

// The game's texts, file names among them, are Windows-1252.
std::wstring widen(const std::string& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(1252, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(1252, 0, text.data(), size, wide.data(), n);
    return wide;
}

bool writeAll(HANDLE file, std::string_view data) {
    while (!data.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, data.data(), chunk, &written, nullptr) || written == 0) return false;
        data.remove_prefix(written);
    }
    return true;
}

// Creates a new file beside `target` under a name nobody else has (CREATE_NEW
// fails on a name that is taken); sets `name` to it. INVALID_HANDLE_VALUE when
// the folder takes no new file.
HANDLE createBeside(const std::wstring& target, std::wstring& name) {
    static unsigned counter = 0;
    const std::wstring stem = target + L"." + std::to_wstring(GetCurrentProcessId()) + L".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + std::to_wstring(counter++) + L".tmp";
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

void replaceFile(const std::string& path, std::string_view bytes) {
    const auto fail = [&] { throw std::runtime_error(texts::cannotCreate(path)); };
    const std::wstring target = widen(path);
    const DWORD existing = GetFileAttributesW(target.c_str());
    // A read-only file is not replaced (creating over it fails on Windows), a
    // link or junction is not followed nor replaced, and a folder stays.
    constexpr DWORD kRefused =
        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & kRefused) != 0) fail();

    std::wstring temp;
    const HANDLE file = createBeside(target, temp);
    if (file == INVALID_HANDLE_VALUE) fail();
    const bool written = writeAll(file, bytes) && FlushFileBuffers(file) != 0;
    const bool closed = CloseHandle(file) != 0;
    if (!written || !closed ||
        MoveFileExW(temp.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        DeleteFileW(temp.c_str());
        fail();
    }
}

}  // namespace platform::sdl
