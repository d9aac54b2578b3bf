// SPDX-License-Identifier: MIT
#pragma once
// The numbers the page's script (page.js) and the web platform pass each
// other, in one place: the build writes them out for the page as
// page_codes.js (make_page_codes.py), which goes into the game's script just
// ahead of page.js, as PageCodes.<enum>.<name>. Each enumerator is written
// `Name = number`, which is all the script's writer reads.

namespace platform::web {

// An event of the page's queue, as Module.wf.takeEvent returns it. A key's
// `code` and `key` come with it (an on-screen key's name as its `code`), a
// pointer's position on the canvas.
enum class PageEventCode {
    Nothing = 0,  // the queue is empty
    KeyDown = 1,
    KeyRepeat = 2,  // a key held down, repeated
    KeyUp = 3,
    PointerDown = 4,
    PointerUp = 5,
    ScreenKeyDown = 6,  // the on-screen keys
    ScreenKeyRepeat = 7,
    ScreenKeyUp = 8,
};

// What the game tells the page it is doing (Module.wf.note), for the page's tests.
enum class PageNote {
    BoxOpened = 1,  // with the box's caption
    BoxClosed = 2,
    PauseBegan = 3,
    PauseEnded = 4,
    KeyTaken = 5,  // the game took a key press
};

// The on-screen keys the page offers on a touch screen: those of the flight
// (the arrows and Space) until the Christmas tree shows, those of the
// baubles (the symbol keys, F2, F3 and F9) while it does. The game keeps no
// phase; the window shows it.
enum class KeySet { Flight = 1, Baubles = 2 };

}  // namespace platform::web
