// SPDX-License-Identifier: MIT
// The page's side of the web platform (platform/web/web_platform.cpp calls in
// through Module.wf): it keeps the canvas's key and pointer events and the
// on-screen keys' presses in order until the game takes them, wakes the
// game's waits when one comes, puts the game's pixels on the canvas, shows
// the on-screen keys the scene needs on a touch screen, sizes the picture to
// the window and hands the export to the browser's download.
// Built into the game's script ahead of Emscripten's code, after
// page_codes.js: the numbers of the events, the notes and the on-screen key
// sets, which the build writes from platform/web/page_codes.h.
(function () {
    'use strict';
    var EVENT = PageCodes.PageEventCode, NOTE = PageCodes.PageNote, KEYS = PageCodes.KeySet;
    var canvas = document.getElementById('spiel');
    // The game's picture in its own pixels, as the page gives the canvas at
    // first; the canvas itself gets the device pixels the picture covers.
    var GAME_W = canvas.width, GAME_H = canvas.height;
    var canvasSize = [GAME_W, GAME_H];
    var hint = document.getElementById('hinweis');
    var context = canvas.getContext('2d', {alpha: false});
    var events = [];
    var wake = null;
    // What the game is doing, for the page's tests.
    // `keys` counts the key presses the game took, `keySet` names the
    // on-screen keys the scene needs, `touch` says whether they show;
    // `error` is what the page said when the game stopped.
    var status = {box: null, boxes: 0, firstBoxDrawnAt: null, pauses: 0, pausing: false,
                  downloads: 0, keys: 0, keySet: 'flight', touch: false, error: null,
                  pauseBeganAt: null, typed: []};

    // The browser keeps these keys and every shortcut with Ctrl, Alt or Meta:
    // reload, full screen and the developer tools. Every other key belongs to
    // the game (the find bar on F3, scrolling on Space and the arrows, focus
    // moves on Tab), though the game still sees them all.
    var browserKeys = {F5: true, F11: true, F12: true};

    function queue(event) {
        events.push(event);
        if (wake) wake();
    }

    function onKey(e) {
        // The last keys the page saw, for the tests' messages: "KeyA/a",
        // "^KeyA/a" when let go, with "*" when repeated.
        status.typed.push((e.type === 'keyup' ? '^' : '') + e.code + '/' + e.key + (e.repeat ? '*' : ''));
        if (status.typed.length > 100) status.typed.shift();
        if (!e.ctrlKey && !e.altKey && !e.metaKey && !browserKeys[e.code]) e.preventDefault();
        queue([e.type === 'keyup' ? EVENT.KeyUp : e.repeat ? EVENT.KeyRepeat : EVENT.KeyDown,
               e.code || '', e.key || '']);
    }

    // The pointer's position in the game's pixels, however large the picture is shown.
    function canvasPoint(e) {
        var r = canvas.getBoundingClientRect();
        return [Math.floor((e.clientX - r.left) * GAME_W / r.width),
                Math.floor((e.clientY - r.top) * GAME_H / r.height)];
    }

    canvas.addEventListener('keydown', onKey);
    canvas.addEventListener('keyup', onKey);
    // A mouse's left button, a finger or a pen that went down on the canvas,
    // until it comes up (anywhere) or the browser takes it over.
    var canvasPointers = {};
    canvas.addEventListener('pointerdown', function (e) {
        if (e.button !== 0) return;
        canvasPointers[e.pointerId] = true;
        queue([EVENT.PointerDown].concat(canvasPoint(e)));
    });
    window.addEventListener('pointerup', function (e) {
        if (!canvasPointers[e.pointerId]) return;
        delete canvasPointers[e.pointerId];
        queue([EVENT.PointerUp].concat(canvasPoint(e)));
    });
    window.addEventListener('pointercancel', function (e) {
        if (!canvasPointers[e.pointerId]) return;
        delete canvasPointers[e.pointerId];
        queue([EVENT.PointerUp, -1, -1]);  // let go outside: no click
    });

    // The keys on the screen, for a touch screen: each a button that stands
    // for one key of the keyboard (its name in aria-keyshortcuts, which the
    // game turns into the key's code). A press goes down with the finger and
    // comes up with it, as a key does; an arrow held down repeats as a held
    // key does, at a keyboard's usual delay and rate (Windows's defaults:
    // after half a second, then 30 times a second).
    var REPEAT_DELAY = 500, REPEAT_EVERY = 33;
    var panel = document.getElementById('tasten');
    var keys = [];
    var keySet = KEYS.Flight;  // until the game says otherwise

    function key(name, set, label, note, description) {
        var el = document.createElement('button');
        el.type = 'button';
        el.setAttribute('aria-keyshortcuts', name);
        el.textContent = label;
        if (note) {
            el.appendChild(document.createElement('small')).textContent = note;
        }
        if (description) el.setAttribute('aria-label', description);
        panel.appendChild(el);
        var k = {el: el, name: name, set: set, repeats: /^Arrow/.test(name), pointer: null,
                 timer: null, wide: !!note};
        keys.push(k);
        el.addEventListener('pointerdown', function (e) {
            // The canvas keeps the keyboard's focus, and the page its place.
            e.preventDefault();
            if (k.pointer !== null || e.button !== 0) return;
            k.pointer = e.pointerId;
            try {
                el.setPointerCapture(e.pointerId);
            } catch {
                // a pointer the browser let go of already
            }
            press(k);
        });
        var up = function (e) {
            if (e.pointerId === k.pointer) release(k);
        };
        el.addEventListener('pointerup', up);
        el.addEventListener('pointercancel', up);
        el.addEventListener('lostpointercapture', up);
        // Pressed without a pointer: by the keyboard or a screen reader.
        el.addEventListener('click', function (e) {
            if (e.detail !== 0 || k.pointer !== null) return;
            press(k);
            release(k);
        });
        return k;
    }

    function press(k) {
        k.el.classList.add('gedrueckt');
        queue([EVENT.ScreenKeyDown, k.name, '']);
        if (k.repeats) {
            k.timer = setTimeout(function repeat() {
                queue([EVENT.ScreenKeyRepeat, k.name, '']);
                k.timer = setTimeout(repeat, REPEAT_EVERY);
            }, REPEAT_DELAY);
        }
    }

    function release(k) {
        if (k.pointer === null && !k.el.classList.contains('gedrueckt')) return;
        k.pointer = null;
        clearTimeout(k.timer);
        k.timer = null;
        k.el.classList.remove('gedrueckt');
        queue([EVENT.ScreenKeyUp, k.name, '']);
    }

    var arrows = [key('ArrowUp', KEYS.Flight, '\u25b2', '', 'Pfeil nach oben'),
                  key('ArrowLeft', KEYS.Flight, '\u25c4', '', 'Pfeil nach links'),
                  key('ArrowRight', KEYS.Flight, '\u25ba', '', 'Pfeil nach rechts'),
                  key('ArrowDown', KEYS.Flight, '\u25bc', '', 'Pfeil nach unten')];
    var space = key('Space', KEYS.Flight, 'Leertaste');
    var symbols = [];
    '123456789ABCDEFGHIJKLMNOPQRSTUVW'.split('').forEach(function (c) {
        symbols.push(key(c, KEYS.Baubles, c));
    });
    var functions = [key('F2', KEYS.Baubles, 'Hilfe', 'F2'),
                     key('F3', KEYS.Baubles, 'Speichern', 'F3'),
                     key('F9', KEYS.Baubles, 'Neu', 'F9')];

    function showKeys(set) {
        keySet = set;
        keys.forEach(function (k) {
            if (k.set !== set) release(k);
            k.el.hidden = k.set !== set;
        });
        layout();
    }

    // A touch screen: a coarse pointer, or the first touch the page sees.
    function touchScreen() {
        if (status.touch) return;
        status.touch = true;
        document.body.classList.add('tasten');
        panel.hidden = false;
        layout();
    }
    var coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : null;
    window.addEventListener('pointerdown', function (e) {
        if (e.pointerType === 'touch') touchScreen();
    }, true);
    window.addEventListener('touchstart', touchScreen, {capture: true, passive: true});

    // The picture at the largest size that fits the window, beside or below
    // the keys where they show, with its aspect; never larger than the game's
    // own pixels without keys, where a window that holds them shows them as
    // they are. At a whole number of device pixels per game pixel where that
    // loses at most a tenth of the size; sharp bilinear at any other.
    var EDGE = 4;       // from the window's edge, with the keys
    var APART = 10;     // between the picture and the keys
    var GAP = 3;        // between two keys
    var KEY = 46;       // a key's size, where the window allows; never below 44
    var KEY_LEAST = 44;
    var KEY_MOST = 64;
    var CROSS_MOST = 80;  // the arrows' size, where the room allows
    var HINT = 12;      // above the hint below the picture

    function clamp(v, low, high) {
        return Math.max(low, Math.min(high, v));
    }

    // The scale that fits the picture into w x h.
    function fit(w, h) {
        return Math.max(0, Math.min(w / GAME_W, h / GAME_H));
    }

    // The rows the symbol keys and the three function keys (two columns
    // wide) fill in `cols` columns, in order.
    function rowsFor(cols) {
        var rows = Math.ceil(symbols.length / cols);
        var free = rows * cols - symbols.length;
        var left = functions.length - Math.min(functions.length, Math.floor(free / 2));
        return rows + Math.ceil(left / Math.max(1, Math.floor(cols / 2)));
    }

    function gridSize(cols, rows, size) {
        return {w: cols * size + (cols - 1) * GAP, h: rows * size + (rows - 1) * GAP};
    }

    // Where the picture and the keys go in a window of w x h: the picture's
    // scale and the keys' rectangle, columns and size.
    function plan(w, h) {
        if (!status.touch) return {scale: Math.min(1, fit(w, h)), below: true, panel: null};
        // Below the picture: as many columns as fit the width, up to eight.
        // The keys as large as the width allows, but no larger than leaves the
        // picture its whole width.
        var width = w - 2 * EDGE;
        var cols = clamp(Math.floor((width + GAP) / (KEY_LEAST + GAP)), 2, 8);
        var rows = rowsFor(cols);
        var tall = h - 2 * EDGE - APART - width * GAME_H / GAME_W;
        var size = clamp(Math.min(Math.floor((width - (cols - 1) * GAP) / cols),
                                  Math.floor((tall - (rows - 1) * GAP) / rows)),
                         KEY_LEAST, KEY_MOST);
        var grid = gridSize(cols, rows, size);
        var below = {scale: fit(width, h - 2 * EDGE - APART - grid.h), below: true, cols: cols,
                     size: size, panel: {w: width, h: grid.h}};
        // Beside it: as few columns as leave the rows within the height.
        var height = h - 2 * EDGE;
        var most = Math.max(1, Math.floor((height + GAP) / (KEY + GAP)));
        var c = 2;
        while (rowsFor(c) > most && c < symbols.length) ++c;
        var g = gridSize(c, rowsFor(c), KEY);
        var beside = {scale: fit(w - 2 * EDGE - APART - g.w, height), below: false, cols: c,
                      size: KEY, panel: {w: g.w, h: height}};
        return beside.scale > below.scale ? beside : below;
    }

    function snap(v, ratio) {
        return Math.round(v * ratio) / ratio;
    }

    function place(el, x, y, w, h) {
        el.style.left = x + 'px';
        el.style.top = y + 'px';
        el.style.width = w + 'px';
        el.style.height = h + 'px';
    }

    function layout() {
        var root = document.documentElement;
        var w = root.clientWidth, h = root.clientHeight;
        var ratio = window.devicePixelRatio || 1;
        var p = plan(w, h);
        var scale = p.scale;
        var whole = Math.floor(scale * ratio);
        if (!(p.panel === null && scale === 1) && whole >= 1 && whole / (scale * ratio) >= 0.9) {
            scale = whole / ratio;
        }
        // The canvas gets the device pixels the picture covers, whole ones;
        // the game scales its pixels to them (sharp bilinear).
        var device = [Math.max(1, Math.round(GAME_W * scale * ratio)),
                      Math.max(1, Math.round(GAME_H * scale * ratio))];
        var pw = device[0] / ratio, ph = device[1] / ratio;
        var x, y;
        if (!p.panel) {
            // As the page always stood: the picture and the hint below it in
            // the middle of the window, the picture whole where the window is
            // too low for both.
            x = (w - pw) / 2;
            y = clamp((h - ph - HINT - hint.offsetHeight) / 2, 0, Math.max(0, h - ph));
        } else if (p.below) {
            // The keys along the bottom, the picture in the middle of the rest.
            var top = h - EDGE - p.panel.h;
            x = (w - pw) / 2;
            y = Math.max(EDGE, (top - APART - ph) / 2);
            arrange(EDGE, top, p.panel.w, p.panel.h, p.cols, p.size);
        } else {
            // The keys along the right, as wide as the room beside the picture allows.
            var room = w - 2 * EDGE - APART - pw;
            var rows = rowsFor(p.cols);
            var size = clamp(Math.min(Math.floor((room - (p.cols - 1) * GAP) / p.cols),
                                      Math.floor((p.panel.h - (rows - 1) * GAP) / rows)),
                             KEY_LEAST, KEY_MOST);
            var gw = Math.max(gridSize(p.cols, rows, size).w, Math.min(room, 3 * CROSS_MOST + 2 * GAP));
            x = (w - pw - APART - gw) / 2;
            y = (h - ph) / 2;
            arrange(x + pw + APART, EDGE, gw, p.panel.h, p.cols, size);
        }
        canvas.style.margin = '0';
        canvas.style.right = canvas.style.bottom = 'auto';
        place(canvas, snap(x, ratio), snap(y, ratio), pw, ph);
        hint.style.top = Math.min(y + ph + HINT, h - hint.offsetHeight) + 'px';
        hint.style.bottom = 'auto';
        if (device[0] !== canvasSize[0] || device[1] !== canvasSize[1]) {
            canvasSize = device;
            if (wake) wake();  // the game draws the picture anew at the new size
        }
    }

    // Puts the keys of the scene in the rectangle x, y, w, h: the symbol keys
    // in `cols` columns of keys of `size`, the function keys after them; the
    // arrows as a cross and Space beside or below it.
    function arrange(x, y, w, h, cols, size) {
        place(panel, x, y, w, h);
        if (keySet === KEYS.Baubles) {
            var rows = rowsFor(cols);
            var g = gridSize(cols, rows, size);
            var x0 = Math.floor((w - g.w) / 2), y0 = Math.floor((h - g.h) / 2);
            var col = 0, row = 0;
            symbols.concat(functions).forEach(function (k) {
                var span = k.wide ? 2 : 1;
                if (col + span > cols) {
                    col = 0;
                    ++row;
                }
                place(k.el, x0 + col * (size + GAP), y0 + row * (size + GAP),
                      span * size + (span - 1) * GAP, size);
                k.el.style.fontSize = k.wide ? '' : Math.round(size * 0.42) + 'px';
                col += span;
            });
            return;
        }
        var cell, cx, cy, sx, sy, sw;
        if (w >= h) {
            // The cross on the left, Space on the right, in the middle of the height.
            cell = clamp(Math.min(Math.floor((h - 2 * GAP) / 3),
                                  Math.floor((w - 2 * GAP - APART - 2 * KEY) / 3)),
                         KEY_LEAST, CROSS_MOST);
            var cross = 3 * cell + 2 * GAP;
            cx = 0;
            cy = Math.floor((h - cross) / 2);
            sw = Math.max(2 * KEY, Math.min(w - cross - APART, cross));
            sx = w - sw;
            sy = cy + cell + GAP;
        } else {
            // The cross on top, Space below it.
            cell = clamp(Math.min(Math.floor((w - 2 * GAP) / 3),
                                  Math.floor((h - 3 * GAP - APART) / 4)),
                         KEY_LEAST, CROSS_MOST);
            var side = 3 * cell + 2 * GAP;
            cx = Math.floor((w - side) / 2);
            cy = Math.floor((h - side - APART - cell) / 2);
            sw = side;
            sx = cx;
            sy = cy + side + APART;
        }
        var at = [[1, 0], [0, 1], [2, 1], [1, 2]];  // up, left, right, down
        arrows.forEach(function (k, i) {
            place(k.el, cx + at[i][0] * (cell + GAP), cy + at[i][1] * (cell + GAP), cell, cell);
            k.el.style.fontSize = Math.round(cell * 0.4) + 'px';
        });
        place(space.el, sx, sy, sw, cell);
    }

    window.addEventListener('resize', layout);
    window.addEventListener('orientationchange', layout);
    // A window moved to a screen of another density, or zoomed, has another
    // device pixel ratio, not always with a resize.
    (function watchRatio() {
        if (!window.matchMedia) return;
        var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
        var changed = function () {
            if (query.removeEventListener) query.removeEventListener('change', changed);
            layout();
            watchRatio();
        };
        if (query.addEventListener) query.addEventListener('change', changed);
    })();
    if (coarse) {
        var changed = function () {
            if (coarse.matches) touchScreen();
        };
        if (coarse.addEventListener) coarse.addEventListener('change', changed);
        else if (coarse.addListener) coarse.addListener(changed);
    }

    // A callback after `ms` milliseconds; returns a function that cancels it.
    // The scheduler's delayed tasks are not held to the 4 ms that chained
    // timeouts get, which would make the game's ticks late.
    function after(ms, callback) {
        if (typeof scheduler !== 'undefined' && scheduler.postTask) {
            var abort = new AbortController();
            scheduler.postTask(callback, {delay: ms, signal: abort.signal}).catch(function () {});
            return function () { abort.abort(); };
        }
        var timer = setTimeout(callback, ms);
        return function () { clearTimeout(timer); };
    }

    Module.wf = {
        status: status,

        put: function (rgba, width, height, x, y, w, h) {
            if (canvas.width !== width || canvas.height !== height) {
                canvas.width = width;
                canvas.height = height;
            }
            var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
            context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
        },

        canvasSize: function () {
            return canvasSize;
        },

        takeEvent: function (code, codeSize, key, keySize, xy) {
            var e = events.shift();
            if (!e) return EVENT.Nothing;
            if (e[0] === EVENT.PointerDown || e[0] === EVENT.PointerUp) {
                HEAP32[xy >> 2] = e[1];
                HEAP32[(xy >> 2) + 1] = e[2];
            } else {
                stringToUTF8(e[1], code, codeSize);
                stringToUTF8(e[2], key, keySize);
            }
            return e[0];
        },

        sleep: function (ms, wakeOnInput) {
            return new Promise(function (resolve) {
                if (wakeOnInput && events.length) {
                    resolve();
                    return;
                }
                var cancel = null;
                var done = function () {
                    if (cancel) cancel();
                    if (wake === done) wake = null;
                    resolve();
                };
                // Whole milliseconds, rounded up: never before the deadline.
                if (ms >= 0) cancel = after(Math.ceil(ms), done);
                if (wakeOnInput) wake = done;
            });
        },

        download: function (name, bytes) {
            try {
                var url = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
                var link = document.createElement('a');
                link.href = url;
                link.download = name;
                link.style.display = 'none';
                document.body.appendChild(link);
                link.click();
                link.remove();
                setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
                status.downloads++;
                return 1;
            } catch (error) {
                console.error(error);
                return 0;
            }
        },

        fixedSeconds: function () {
            var seconds = new URLSearchParams(location.search).get('seconds');
            return seconds === null || seconds === '' ? NaN : Number(seconds);
        },

        note: function (what, text) {
            switch (what) {
                case NOTE.BoxOpened:
                    status.box = text;
                    status.boxes++;
                    if (status.firstBoxDrawnAt === null) {
                        requestAnimationFrame(function () {
                            status.firstBoxDrawnAt = performance.now();
                        });
                    }
                    break;
                case NOTE.BoxClosed:
                    status.box = null;
                    break;
                case NOTE.PauseBegan:
                    status.pauses++;
                    status.pausing = true;
                    status.pauseBeganAt = performance.now();
                    break;
                case NOTE.PauseEnded:
                    status.pausing = false;
                    break;
                case NOTE.KeyTaken:
                    status.keys++;
                    break;
            }
        },

        // The on-screen keys the scene needs: the flight's or the baubles'.
        keySet: function (set) {
            status.keySet = set === KEYS.Baubles ? 'baubles' : 'flight';
            showKeys(set);
        },

        pageError: function (message) {
            status.error = message;
            var p = document.getElementById('hinweis');
            p.textContent = message;
            p.className = 'fehler';
        },
    };

    // The game stopped for good (its module could not be loaded, or it failed):
    // say so below the canvas instead of leaving it black. A module that cannot
    // be fetched may end in a rejected promise rather than in an abort; from
    // disk it cannot be fetched at all.
    // From disk, the folder's page cannot fetch its module: that is what the
    // player needs to know, whatever error the fetch ends in afterwards.
    var fromDisk = location.protocol === 'file:' && !Module.wasmBinary;
    function stopped(what) {
        if (fromDisk) return;
        Module.wf.pageError('Das Spiel ist abgebrochen (' + what + '). Bitte die Seite neu laden.');
    }
    Module.onAbort = stopped;
    window.addEventListener('unhandledrejection', function (e) {
        stopped(String(e.reason));
    });
    if (fromDisk) {
        Module.wf.pageError('Diese Seite braucht einen Webserver. Ohne ihn bitte weihnachtsflug.html \u00f6ffnen.');
    }

    showKeys(keySet);
    if (coarse && coarse.matches) touchScreen();
    canvas.focus();
})();
