// SPDX-License-Identifier: MIT
// The page's side of the web platform (platform/web/web_platform.cpp calls in
// through Module.wf): it keeps the canvas's key and pointer events in order
// until the game takes them, wakes the game's waits when one comes, puts the
// game's pixels on the canvas and hands the export to the browser's download.
// Built into the game's script ahead of Emscripten's code.
(function () {
    'use strict';
    var canvas = document.getElementById('spiel');
    var context = canvas.getContext('2d', {alpha: false});
    var events = [];
    var wake = null;
    // What the game is doing, for the page's tests.
    var status = {box: null, boxes: 0, firstBoxDrawnAt: null, pauses: 0, pausing: false,
                  downloads: 0};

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
        if (!e.ctrlKey && !e.altKey && !e.metaKey && !browserKeys[e.code]) e.preventDefault();
        queue([e.type === 'keyup' ? 3 : e.repeat ? 2 : 1, e.code || '', e.key || '']);
    }

    // The pointer's position in canvas pixels, however the page is zoomed.
    function onPointer(e) {
        var r = canvas.getBoundingClientRect();
        var x = Math.floor((e.clientX - r.left) * canvas.width / r.width);
        var y = Math.floor((e.clientY - r.top) * canvas.height / r.height);
        queue([e.type === 'mousedown' ? 4 : 5, x, y]);
    }

    canvas.addEventListener('keydown', onKey);
    canvas.addEventListener('keyup', onKey);
    canvas.addEventListener('mousedown', function (e) {
        if (e.button === 0) onPointer(e);
    });
    window.addEventListener('mouseup', function (e) {
        if (e.button === 0) onPointer(e);
    });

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
            var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
            context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
        },

        takeEvent: function (code, codeSize, key, keySize, xy) {
            var e = events.shift();
            if (!e) return 0;
            if (e[0] <= 3) {
                stringToUTF8(e[1], code, codeSize);
                stringToUTF8(e[2], key, keySize);
            } else {
                HEAP32[xy >> 2] = e[1];
                HEAP32[(xy >> 2) + 1] = e[2];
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
                case 1:
                    status.box = text;
                    status.boxes++;
                    if (status.firstBoxDrawnAt === null) {
                        requestAnimationFrame(function () {
                            status.firstBoxDrawnAt = performance.now();
                        });
                    }
                    break;
                case 2:
                    status.box = null;
                    break;
                case 3:
                    status.pauses++;
                    status.pausing = true;
                    break;
                case 4:
                    status.pausing = false;
                    break;
            }
        },

        pageError: function (message) {
            var p = document.getElementById('hinweis');
            p.textContent = message;
            p.className = 'fehler';
        },
    };

    // The game stopped for good (its module could not be loaded, or it failed):
    // say so below the canvas instead of leaving it black. A module that cannot
    // be fetched may end in a rejected promise rather than in an abort; from
    // disk it cannot be fetched at all.
    function stopped(what) {
        Module.wf.pageError('Das Spiel ist abgebrochen (' + what + '). Bitte die Seite neu laden.');
    }
    Module.onAbort = stopped;
    window.addEventListener('unhandledrejection', function (e) {
        stopped(String(e.reason));
    });
    if (location.protocol === 'file:' && !Module.wasmBinary) {
        Module.wf.pageError('Diese Seite braucht einen Webserver. Ohne ihn bitte weihnachtsflug.html \u00f6ffnen.');
    }

    canvas.focus();
})();
