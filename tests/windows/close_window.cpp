// SPDX-License-Identifier: MIT
// close_window TITLE: asks the top-level window with exactly this title to
// close, as its close button does (WM_SYSCOMMAND with SC_CLOSE). Exit code 1
// when there is no such window. Runs under Wine beside the game.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: close_window TITLE\n");
        return 2;
    }
    const HWND window = FindWindowA(nullptr, argv[1]);
    if (window == nullptr) {
        std::fprintf(stderr, "close_window: no window \"%s\"\n", argv[1]);
        return 1;
    }
    return PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0) != 0 ? 0 : 1;
}
