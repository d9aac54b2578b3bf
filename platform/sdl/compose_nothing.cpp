// SPDX-License-Identifier: MIT
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/sdl/window_systems.h"

namespace platform::sdl {

void composeNothing() {
    // Asked by every window system built in; one table is enough.
    static bool done = false;
    if (done) return;
    done = true;
    // libX11's own input method and libxkbcommon (SDL's Wayland keyboard)
    // both read their table of sequences from XCOMPOSEFILE, before the
    // locale's. The table is a line without a sequence, kept in memory for
    // as long as the game runs (an empty file would do for libX11, but
    // libxkbcommon cannot read one and says so).
    constexpr std::string_view kNoSequence = "# The game composes nothing.\n";
    const int table = memfd_create("compose", MFD_CLOEXEC);
    if (table >= 0 && write(table, kNoSequence.data(), kNoSequence.size()) ==
                          static_cast<ssize_t>(kNoSequence.size())) {
        setenv("XCOMPOSEFILE", ("/proc/self/fd/" + std::to_string(table)).c_str(), 1);
        return;
    }
    if (table >= 0) close(table);
    setenv("XCOMPOSEFILE", "/dev/null", 1);
}

}  // namespace platform::sdl
