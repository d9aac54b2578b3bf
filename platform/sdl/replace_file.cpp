// SPDX-License-Identifier: MIT
#include "platform/sdl/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "core/texts.h"

namespace platform::sdl {

namespace texts = core::texts;

namespace {

bool writeAll(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// New files get the usual permissions: readable and writable as the umask allows.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// Whether the player may write the file, not merely replace it (which takes
// only the folder's permission). Root may write anything, so root is held to
// the owner's write bit, as Windows holds everybody to a read-only flag.
bool mayWrite(const std::string& path, const struct stat& file) {
    if (::geteuid() == 0) return (file.st_mode & S_IWUSR) != 0;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

void replaceFile(const std::string& path, std::string_view bytes) {
    const auto fail = [&] { throw std::runtime_error(texts::cannotCreate(path)); };
    struct stat existing {};
    mode_t mode = newFileMode();
    if (::lstat(path.c_str(), &existing) == 0) {
        // A link is not followed nor replaced: it may point anywhere.
        if (S_ISLNK(existing.st_mode)) fail();
        // A file the player may not write is not replaced either, as creating
        // over a read-only file fails on Windows. A file that is replaced
        // keeps its permissions.
        if (S_ISREG(existing.st_mode)) {
            if (!mayWrite(path, existing)) fail();
            mode = existing.st_mode & 0777;
        }
    }
    // A unique name beside the target, so that the rename stays on one file system.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) fail();
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        fail();
    }
}

}  // namespace platform::sdl
