// SPDX-License-Identifier: MIT
// The web page in one browser engine: what it shows and how it fits the
// window, the keys, a whole game from the introduction box to the win, the
// single file from disk, and the page as an app (offline, replaced by a new
// version); or, as "phone", in Chromium's emulation of a phone: the keys on
// the touch screen and a whole game played by taps, upright and on its side.
// The canvas is compared pixel for pixel, by tests/web/web_reference, with
// the frames it draws natively for the same calendar seconds; the export with
// what it wrote into the reference folder. Run by scripts/test-web.sh:
//
//   node page_test.mjs <engine> <page folder> <single page> <reference folder> <seconds>
//                      <scratch folder> <web_reference> [<screenshot folder>]
//
// <engine> is chromium, firefox, webkit or phone. Prints one line per check
// (and "# skip" for what the engine cannot do) and exits with 1 if any failed.
import {spawnSync} from 'node:child_process';
import {cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {setTimeout as sleep} from 'node:timers/promises';

import {PHONE, canvasPixels, launchEngine, serve, settle, status, until} from './browser.mjs';

const [engine, folder, single, referenceDir, seconds, scratch, reference, shots] =
    process.argv.slice(2);
if (!reference || !['chromium', 'firefox', 'webkit', 'phone'].includes(engine)) {
    console.error('usage: node page_test.mjs chromium|firefox|webkit|phone <page folder> <single page> <reference folder> <seconds> <scratch folder> <web_reference> [<screenshot folder>]');
    process.exit(2);
}

// How often the plane climbs a pixel, in milliseconds: the game's own timer
// interval (core/form.h), as web_reference says it.
const climbMs = (() => {
    const said = spawnSync(reference, ['--timers'], {encoding: 'utf8'});
    const ms = Number(said.stdout.trim().split(' ')[0]);
    if (said.status !== 0 || !(ms > 0)) {
        console.error(`${reference} --timers gave no timer intervals: ${said.stdout}${said.stderr}`);
        process.exit(2);
    }
    return ms;
})();

let failed = 0;
function check(condition, what) {
    console.log(`${condition ? 'ok' : 'not ok'} - ${what}`);
    if (!condition) ++failed;
    return condition;
}

function skip(what) {
    console.log(`# skip - ${what}`);
}

// What the engine's driver can do.
const can = {
    requests: engine !== 'webkit',        // report every request the page makes
    keyRepeats: engine !== 'webkit',      // send a held key's repeats (WebKit's drops them)
    installable: engine === 'chromium',   // say whether the page installs as an app
    touch: engine !== 'webkit',           // touch the page (WebKit's touches come as a mouse's)
    pixelRatio: engine !== 'webkit',      // emulate a device pixel ratio (WebKit's driver cannot)
};

// The page a scenario opened last: after an error, whether WebKit still has it.
let lastPage = null;

// A new page of the standard size (800 x 600), or as `viewport` says.
async function openPage(browser, viewport = {width: 800, height: 600}) {
    const page = await browser.newPage();
    lastPage = page;
    await page.setViewport(viewport);
    return page;
}

async function screenshot(page, name) {
    if (!shots) return;
    mkdirSync(shots, {recursive: true});
    const path = join(shots, `${engine}-${name}.png`);
    await page.screenshot({path});
    console.log(`# screenshot ${path}`);
}

// The OK button of the box in the native frame `name`, in canvas pixels.
function okButton(name) {
    const said = spawnSync(reference, [seconds, '--button', name], {encoding: 'utf8'});
    const [x, y, w, h] = said.stdout.trim().split(' ').map(Number);
    if (said.status !== 0 || !(w > 0)) throw new Error(`no OK button in ${name}: ${said.stdout}`);
    return {x, y, w, h};
}

// The middle of the canvas rectangle `r` on the page, in CSS pixels.
async function onPage(page, r) {
    const c = await page.evaluate(() => {
        const b = document.getElementById('spiel').getBoundingClientRect();
        return {x: b.left, y: b.top, scale: b.width / 596};
    });
    return {x: c.x + (r.x + r.w / 2) * c.scale, y: c.y + (r.y + r.h / 2) * c.scale};
}

// The URLs the page requests from now on, where the driver reports them;
// else those its Resource Timing names (loads the page made, not the
// browser's own).
function watchRequests(page) {
    const requests = [];
    if (can.requests) page.on('request', (r) => requests.push(r.url()));
    return async () => can.requests ? requests : page.evaluate(() => [location.href].concat(
        performance.getEntriesByType('resource').map((e) => e.name)));
}

// The canvas equals the frame `name` that the native renderer draws for the
// same game, scaled to the canvas's size as the game scales it
// (web_reference --compare, which keeps the actual, expected and difference
// pictures in the scratch folder when they differ).
async function frameIs(page, name, what) {
    await settle(page);
    const file = join(scratch, `canvas-${name}.rgba`);
    const pixels = await canvasPixels(page);
    writeFileSync(file, pixels);
    const compared = spawnSync(reference, [seconds, '--compare', name, file, scratch, pixels.size],
                               {encoding: 'utf8'});
    const said = `${compared.stdout}${compared.stderr}`.trim();
    if (said) console.log(`#   ${said}`);
    return check(compared.status === 0, `${what}: the canvas equals the native frame ${name}`);
}

// The plane's altitude on the canvas `pixels`: the climb frame it equals
// exactly, of those web_reference draws natively; null if none.
function altitudeOf(pixels) {
    const file = join(scratch, 'canvas-climb.rgba');
    writeFileSync(file, pixels);
    const found = spawnSync(reference, [seconds, '--altitude', file, pixels.size],
                            {encoding: 'utf8'});
    if (found.status === 0) return Number(found.stdout.trim());
    console.log(`#   ${found.stdout}${found.stderr}`.trim());
    return null;
}

// Whether the canvas `pixels` equals the native frame `name`.
function equalsFrame(pixels, name) {
    const file = join(scratch, `canvas-${name}-seen.rgba`);
    writeFileSync(file, pixels);
    return spawnSync(reference,
                     [seconds, '--compare', name, file, join(scratch, 'unequal'), pixels.size])
        .status === 0;
}

// Presses the keys of `list` in turn, by puppeteer's names ("Enter", "KeyA",
// "F2"); the space bar is ' ', the one name puppeteer's keyboard over BiDi
// knows it by.
async function keys(page, list) {
    for (const k of list) await page.keyboard.press(k);
}

// The key puppeteer presses for a symbol of the deal ("1" to "9", "A" to "W").
function keyFor(symbol) {
    return /[A-Z]/.test(symbol) ? `Key${symbol}` : `Digit${symbol}`;
}

// Script calls made while the game pauses: whether each was answered while
// the pause was still on (a blocked page would answer only after it), and the
// slowest answer in ms.
async function answersDuringPause(page, n) {
    let slowest = 0, allInPause = true;
    for (let i = 0; i < n; ++i) {
        const t0 = performance.now();
        allInPause = allInPause && await page.evaluate(() => Module.wf.status.pausing);
        slowest = Math.max(slowest, performance.now() - t0);
    }
    return {slowest, allInPause};
}

// Where the picture and the on-screen keys are, as the page lays them out.
function layoutFacts(page) {
    return page.evaluate(() => {
        const rect = (el) => {
            const r = el.getBoundingClientRect();
            return {x: r.left, y: r.top, w: r.width, h: r.height};
        };
        const root = document.documentElement;
        return {
            width: root.clientWidth,
            height: root.clientHeight,
            scrolls: root.scrollWidth > root.clientWidth || root.scrollHeight > root.clientHeight ||
                     document.body.scrollWidth > root.clientWidth ||
                     document.body.scrollHeight > root.clientHeight,
            ratio: devicePixelRatio,
            canvas: rect(document.getElementById('spiel')),
            canvasPixels: [document.getElementById('spiel').width,
                           document.getElementById('spiel').height],
            panel: document.getElementById('tasten').hidden ? null : rect(document.getElementById('tasten')),
            keys: [...document.querySelectorAll('#tasten button')].map((b) => ({
                name: b.getAttribute('aria-keyshortcuts'),
                tag: b.tagName,
                shown: !b.hidden && !document.getElementById('tasten').hidden &&
                       getComputedStyle(b).display !== 'none',
                label: b.textContent,
                rect: rect(b),
            })),
        };
    });
}

function inside(r, width, height) {
    return r.x >= -0.01 && r.y >= -0.01 && r.x + r.w <= width + 0.01 && r.y + r.h <= height + 0.01;
}

function overlap(a, b) {
    return a.x < b.x + b.w - 0.01 && b.x < a.x + a.w - 0.01 && a.y < b.y + b.h - 0.01 &&
           b.y < a.y + a.h - 0.01;
}

// The picture in a window of `size`: whole, unscrolled, in its aspect, of
// `expect` (its width and height) where given, else as large as the room
// beside or below the keys allows, give or take the edges and the whole
// device pixels; the keys that show inside the window, off the picture, at
// least 44 x 44.
function checkLayout(f, size, expect) {
    const c = f.canvas;
    const what = `${size.width}x${size.height}`;
    const fits = inside(c, f.width, f.height) && !f.scrolls;
    const aspect = Math.abs(c.w / c.h - 596 / 505) < 0.01;
    if (expect) {
        // To a device pixel: the picture covers whole ones.
        const near = (a, b) => Math.abs(a - b) <= 1 / f.ratio + 0.01;
        check(fits && near(c.w, expect[0]) && near(c.h, expect[1]),
              `${what}: the picture is ${expect.join('x')}, whole, nothing scrolls (${c.w}x${c.h} at ${c.x},${c.y})`);
    } else {
        const p = f.panel;
        const room = !p ? Math.min(f.width / 596, f.height / 505, 1)
            : p.y >= c.y + c.h ? Math.min(f.width / 596, (f.height - p.h) / 505)
            : Math.min((f.width - p.w) / 596, f.height / 505);
        const scale = c.w / 596;
        check(fits && aspect && scale > 0.85 * room && scale <= room + 0.001,
              `${what}: the picture takes the room ${p ? (p.y >= c.y + c.h ? 'above the keys' : 'beside the keys') : 'of the window'}, whole, in its aspect, nothing scrolls (${c.w.toFixed(1)}x${c.h.toFixed(1)} at ${c.x.toFixed(1)},${c.y.toFixed(1)}, ${(scale / room * 100).toFixed(0)} % of the room)`);
    }
    // Sharp: the canvas has a pixel for each device pixel the picture
    // covers, from a device pixel's edge on.
    const device = [c.w * f.ratio, c.h * f.ratio, c.x * f.ratio, c.y * f.ratio];
    // (Layout counts in 64ths of a CSS pixel.)
    const whole = (v) => Math.abs(v - Math.round(v)) < 0.1;
    check(whole(device[0] - f.canvasPixels[0]) && whole(device[1] - f.canvasPixels[1]) &&
              Math.round(device[0]) === f.canvasPixels[0] && Math.round(device[1]) === f.canvasPixels[1] &&
              device.every(whole),
          `${what}: a canvas pixel for each device pixel at ${f.ratio} to one (${f.canvasPixels.join('x')} for ${device.map((v) => v.toFixed(2)).join(', ')})`);
    const shown = f.keys.filter((k) => k.shown);
    const bad = shown.filter((k) => !inside(k.rect, f.width, f.height) || overlap(k.rect, c) ||
                                    k.rect.w < 44 || k.rect.h < 44);
    check(bad.length === 0,
          `${what}: ${shown.length} keys shown, each inside the window, beside the picture, at least 44x44 (${bad.map((k) => k.name).join(' ') || 'all'})`);
    const crossing = shown.filter((a) => shown.some((b) => a !== b && overlap(a.rect, b.rect)));
    check(crossing.length === 0, `${what}: no key lies over another (${crossing.map((k) => k.name).join(' ') || 'none'})`);
}

// At each device pixel ratio a desktop or a phone has, the picture covers
// 596 x 505 CSS pixels, and the canvas has one pixel for each device pixel
// of them: at a whole ratio every game pixel a square, at a fraction sharp
// bilinear, as the native renderer's frame scaled by the game's rule.
async function atEveryPixelRatio(browser, url) {
    for (const ratio of [1, 1.25, 1.5, 2, 3]) {
        const size = {width: 800, height: 600, deviceScaleFactor: ratio};
        const page = await openPage(browser, size);
        await page.goto(`${url}?seconds=${seconds}`);
        await until(page, "s.box === 'Anflug'");
        await settle(page);
        const facts = await layoutFacts(page);
        check(facts.ratio === ratio, `the page sees ${ratio} device pixels to a CSS pixel (${facts.ratio})`);
        checkLayout(facts, size, [596, 505]);
        await frameIs(page, 'intro', `at ${ratio} to one: the introduction box`);
        await page.keyboard.press('Enter');
        await until(page, 's.box === null');
        await frameIs(page, 'start', `at ${ratio} to one: Enter closes it; the approach scene`);
        if (ratio === 1.5) await screenshot(page, 'ratio-1.5');
        await page.close();
    }
}

async function thePage(browser, url) {
    const page = await openPage(browser);
    const loaded = watchRequests(page);
    await page.goto(`${url}?seconds=${seconds}`);
    await until(page, "s.box === 'Anflug' && s.firstBoxDrawnAt !== null");
    const firstBox = (await status(page)).firstBoxDrawnAt;
    console.log(`# ${browser.version}: the introduction box drawn ${firstBox.toFixed(0)} ms after the navigation began`);
    const facts = await page.evaluate(() => {
        const canvas = document.getElementById('spiel');
        const icon = document.querySelector('link[rel=icon]');
        return {
            lang: document.documentElement.lang,
            title: document.title,
            icon: icon ? icon.href.slice(0, 30) : '',
            size: [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight],
            rendering: getComputedStyle(canvas).imageRendering,
            focused: document.activeElement === canvas,
            keys: document.getElementById('tasten').hidden,
        };
    });
    check(facts.lang === 'de' && facts.title === 'von Tovald Brennhag',
          `the page is German and titled "von Tovald Brennhag" (${facts.lang}, ${facts.title})`);
    check(facts.icon.startsWith('data:image/x-icon;base64,'), 'the icon is built into the page');
    check(facts.size.join() === '596,505,596,505', `one canvas of the client size (${facts.size})`);
    check(facts.rendering === 'pixelated', 'zoomed, the canvas keeps its pixels crisp');
    check(facts.focused, 'the canvas has the keyboard focus on load');
    check(facts.keys, 'with a mouse and a keyboard, no keys show on the screen');
    const foreign = (await loaded()).filter((r) => !r.startsWith(url) && !r.startsWith('data:'));
    check(foreign.length === 0, `nothing is loaded from elsewhere (${foreign.join(' ') || 'none'})`);
    await screenshot(page, 'desktop');

    // The window resized: the picture as it is where the window holds it,
    // smaller only where it does not; the game's pixels stay the same.
    const before = await canvasPixels(page);
    for (const [size, expect] of [
        [{width: 596, height: 505}, [596, 505]],
        [{width: 1280, height: 900}, [596, 505]],
        [{width: 480, height: 600}, null],
        [{width: 700, height: 300}, null],
    ]) {
        await page.setViewport(size);
        await settle(page);
        checkLayout(await layoutFacts(page), size, expect);
    }
    await page.setViewport({width: 800, height: 600});
    await settle(page);
    check((await canvasPixels(page)).equals(before),
          'resized and back, the game\'s pixels are as they were');

    // A touch screen that says it has a fine pointer: the first touch brings the keys.
    if (can.touch) {
        const size = {width: 800, height: 600};
        await page.setViewport(size);
        await page.touchscreen.tap(5, 5);
        await settle(page);
        const touched = await layoutFacts(page);
        check((await status(page)).touch && shownKeys(touched) === FLIGHT_KEYS,
              `the first touch shows the flight's keys (${shownKeys(touched) || 'none'})`);
        checkLayout(touched, size, null);
    } else {
        skip('the driver has no touch screen');
    }
    await page.close();
}

// The file `name` the browser downloaded into `downloads`, or an empty buffer.
async function downloaded(downloads, name) {
    const file = join(downloads, name);
    for (let i = 0; i < 100 && !existsSync(file); ++i) await sleep(50);
    await sleep(100);  // written whole
    if (!existsSync(file)) return Buffer.alloc(0);
    const bytes = readFileSync(file);
    rmSync(file);  // the next download takes the name again
    return bytes;
}

async function aWholeGame(browser, url, downloads) {
    const page = await openPage(browser);
    await page.goto(`${url}?seconds=${seconds}`);
    await until(page, "s.box === 'Anflug'");
    await frameIs(page, 'intro', 'the introduction box on the black canvas');

    await page.keyboard.press('Enter');
    await until(page, 's.box === null');
    await frameIs(page, 'start', 'Enter closes the box; the approach scene');

    // The climb: the plane rises, one pixel a tick.
    await page.keyboard.press(' ');
    await sleep(400);
    const firstPixels = await canvasPixels(page);
    await sleep(400);
    const secondPixels = await canvasPixels(page);

    // The page held up for two seconds, as a hidden tab's timers are: the
    // climb goes on where it was, without making up the ticks it missed.
    // (The altitudes are looked up natively afterwards, which takes a while,
    // while the plane climbs on towards the end of the track.)
    const t0 = performance.now();
    const heldPixels = await canvasPixels(page);
    await page.evaluate(() => {
        const t = performance.now();
        while (performance.now() - t < 2000) {
            // nothing runs meanwhile
        }
    });
    await sleep(100);
    const resumedPixels = await canvasPixels(page);
    // The ticks the time outside the hold-up allows, one after it, and one to spare.
    const allowed = Math.floor((performance.now() - t0 - 2000) / climbMs) + 2;
    const pausesMeanwhile = (await status(page)).pauses;
    const first = altitudeOf(firstPixels), second = altitudeOf(secondPixels);
    check(first !== null && second !== null && second - first > 1,
          `Space climbs: the plane from altitude ${first} to ${second}, each a frame of the native climb`);
    const held = altitudeOf(heldPixels), resumed = altitudeOf(resumedPixels);
    check(pausesMeanwhile === 0 && held !== null && resumed !== null &&
              resumed - held >= 1 && resumed - held <= allowed,
          `after the page was held up, the climb goes on without catching up (${resumed - held} rows, at most ${allowed}; altitude ${held} to ${resumed})`);

    // No arrow key: at altitude 166 the climb starts the drift, which takes
    // the plane left, off the track; the fifteenth error lands it. (With an
    // arrow key in the climb, the fifteenth error can fall on the very climb
    // tick that starts the drift, and then the plane drifts on in the pairs
    // scene, one error and one pause a tick, as the game always has. From
    // the drift on, nothing brings the plane down to 166 again.)
    await until(page, "s.box === 'Anflug' && s.boxes === 2", 90000);
    const s = await status(page);
    check(s.pauses === 15, `fifteen errors, each a pause, then the landing box (${s.pauses} pauses)`);
    await frameIs(page, 'landing', 'the landing box');
    await page.keyboard.press('Enter');
    await until(page, 's.box === null');
    await frameIs(page, 'pairs', 'Enter closes it; the pairs scene');

    // F3: the deal as a download.
    await page.keyboard.press('F3');
    await page.keyboard.press('Escape');
    const deal = await downloaded(downloads, 'string.txt');
    const expected = readFileSync(join(referenceDir, 'string.txt'));
    check(deal.length === 96 && deal.equals(expected),
          `F3 downloads string.txt: the deal, 96 bytes with CR LF (${deal.length} bytes)`);
    const symbols = deal.toString('latin1').split('\r\n').slice(0, 32);

    // The pairs typed from it; the last one during the pause of the help replay.
    // (F3 and Escape have reached the game by now: the download came after them.)
    const keysBefore = (await status(page)).keys;
    for (let m = 0; m < 15; ++m) await keys(page, [keyFor(symbols[2 * m]), keyFor(symbols[2 * m + 1])]);
    await until(page, `s.keys >= ${keysBefore + 30}`, 10000).catch(() => {});
    const taken = (await status(page)).keys - keysBefore;
    check(taken === 30, `fifteen pairs typed: each of their 30 keys reaches the game once (${taken})`);
    const pausesBefore = (await status(page)).pauses;
    await page.keyboard.press('F2');
    await until(page, `s.pausing && s.pauses > ${pausesBefore}`);
    const answers = await answersDuringPause(page, 5);
    await keys(page, [keyFor(symbols[30]), keyFor(symbols[31])]);
    const inPause = await status(page);
    const duringPause = await canvasPixels(page);
    check(inPause.pausing && inPause.pauses === pausesBefore + 1,
          'the last pair is typed while the help replay pauses');
    check(answers.allInPause,
          `the page answers script calls during the pause (the slowest in ${answers.slowest.toFixed(1)} ms)`);
    await until(page, '!s.pausing');
    await sleep(300);
    check(equalsFrame(duringPause, 'last-pause'),
          'the keys typed during the pause act after it: meanwhile the canvas shows the pause as it began');
    await frameIs(page, 'win', 'the greeting and the star on the tree');
    await screenshot(page, 'win');

    // An export the browser refuses: the standard error box in the canvas.
    await page.evaluate(() => {
        URL.createObjectURL = () => {
            throw new Error('refused');
        };
    });
    await page.keyboard.press('F3');
    await until(page, "s.box === 'Weihnachtsflug'");
    await frameIs(page, 'error', 'a refused download shows the error box');
    await page.keyboard.press('Enter');
    await until(page, 's.box === null');
    await page.close();
}

// Enter and then F2 typed in the pause before the landing box: the box takes
// the keys up to the one that closes it, Enter; the game gets the rest, so
// the F2 starts the help replay, whose pauses follow.
// A new page, the introduction closed, the plane steered off the track
// before any climb: fifteen errors with their pauses, then the landing box.
// (Without a climb no climb tick can end the flight at 166 and leave the
// plane drifting in the pairs scene.)
async function offTheTrack(browser, url) {
    const page = await openPage(browser);
    await page.goto(`${url}?seconds=${seconds}`);
    await until(page, "s.box === 'Anflug'");
    await page.keyboard.press('Enter');
    await until(page, 's.box === null');
    await page.keyboard.press('ArrowLeft');
    return page;
}

async function enterThenF2InTheLastPause(browser, url) {
    const page = await offTheTrack(browser, url);
    await until(page, 's.pausing && s.pauses === 15', 90000);
    await page.keyboard.press('Enter');
    await page.keyboard.press('F2');
    await until(page, 's.boxes === 2 && s.box === null && s.pauses > 15', 20000);
    const s = await status(page);
    check(s.boxes === 2 && s.box === null && s.pauses > 15,
          `Enter closes the landing box, the F2 typed after it starts the help replay (${s.pauses} pauses)`);
    await page.close();
}

// Enter held down on the landing box closes it as it goes down; its repeats
// after that are the game's, each a key of the two-key entry. After three
// of them F2 is a second key, which starts nothing; the next F2 starts the
// help replay. (Were the repeats dropped, the first F2 would start it.)
async function enterHeldPastTheLandingBox(browser, url) {
    if (!can.keyRepeats) {
        skip('the driver sends no repeats of a held key');
        return;
    }
    const page = await offTheTrack(browser, url);
    await until(page, 's.boxes === 2 && s.box !== null', 90000);
    await page.keyboard.down('Enter');
    for (let i = 0; i < 3; ++i) await page.keyboard.down('Enter');  // repeats
    await page.keyboard.up('Enter');
    await until(page, 's.box === null', 5000);
    await page.keyboard.press('F2');
    await sleep(1000);
    const after = await status(page);
    check(after.box === null && after.pauses === 15,
          `after three repeats of Enter, F2 is a second key: no help (${after.pauses} pauses)`);
    await page.keyboard.press('F2');
    await until(page, 's.pauses > 15', 5000);
    check(true, 'the next F2 starts the help replay');
    await page.close();
}

async function theKeysAreTheGames(browser, url) {
    const page = await openPage(browser);
    await page.goto(`${url}?seconds=${seconds}`);
    await until(page, "s.box === 'Anflug'");
    await page.evaluate(() => {
        window.prevented = {};
        window.addEventListener('keydown', (e) => { window.prevented[e.code] = e.defaultPrevented; });
    });
    // Inside the introduction box: these keys are only consumed.
    const game = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'F2', 'F3', 'F9', 'Tab', 'KeyA',
                  'Digit1', 'PageDown', 'Backspace'];
    await keys(page, [...game, 'F12']);
    const prevented = await page.evaluate(() => window.prevented);
    const missed = game.filter((k) => prevented[k] !== true);
    check(missed.length === 0, `the browser does nothing else with the game's keys (${missed.join(' ') || 'all held back'})`);
    check(prevented.F12 === false, 'the browser keeps F12');
    check((await status(page)).box === 'Anflug', 'other keys do not close the box');
    // Space closes it when it comes up again.
    await page.keyboard.down(' ');
    await sleep(100);
    check((await status(page)).box === 'Anflug', 'Space does not close the box on its press');
    await page.keyboard.up(' ');
    await until(page, 's.box === null', 5000);
    check(true, 'Space closes the box on its release');
    // The German layout, as the browser names its keys: a dead key and the
    // key after it, whether it composes or not, and AltGr with its key, each
    // one key press of the game's. (No driver types a dead key: the page
    // gets the events a browser sends for one.)
    const german = [['KeyK', 'k'], ['Backquote', 'Dead'], ['KeyM', 'm'], ['Backquote', 'Dead'],
                    ['KeyA', '\u00e2'], ['Equal', 'Dead'], ['Equal', 'Dead'], ['AltRight', 'AltGraph'],
                    ['KeyQ', '@'], ['ContextMenu', 'Compose']];
    const before = (await status(page)).keys;
    await page.evaluate((strokes) => {
        const canvas = document.getElementById('spiel');
        for (const [code, key] of strokes) {
            for (const type of ['keydown', 'keyup'])
                canvas.dispatchEvent(new KeyboardEvent(type, {code, key, bubbles: true, cancelable: true}));
        }
    }, german);
    await until(page, `s.keys >= ${before + german.length}`, 5000).catch(() => {});
    const took = (await status(page)).keys - before;
    check(took === german.length,
          `every key of the German layout is a key press of the game's (${took} of ${german.length})`);
    await page.close();
}

async function focusAndPointer(browser, url) {
    const page = await openPage(browser);
    await page.goto(`${url}?seconds=${seconds}`);
    await until(page, "s.box === 'Anflug'");
    const hint = () => page.evaluate(() => getComputedStyle(document.getElementById('hinweis')).visibility);
    check(await hint() === 'hidden', 'no hint while the canvas has the focus');
    await page.mouse.click(5, 5);  // the page beside the canvas
    check(await hint() === 'visible', 'the hint shows when the canvas has lost the focus');
    const ok = await onPage(page, okButton('intro'));
    await page.mouse.click(ok.x, ok.y);
    check(await page.evaluate(() => document.activeElement.id) === 'spiel' && await hint() === 'hidden',
          'a click gives the canvas the focus again');
    await until(page, 's.box === null', 5000);
    check(true, 'a click on OK closes the box');
    await page.close();
}

async function theFolderFromDisk(browser) {
    const page = await openPage(browser);
    await page.goto(`file://${resolve(folder)}/index.html`);
    await page.waitForFunction(() => document.getElementById('hinweis').className === 'fehler',
                               {timeout: 10000});
    const text = await page.evaluate(() => document.getElementById('hinweis').textContent);
    check(text.includes('weihnachtsflug.html'),
          `the folder's page opened from disk says to open the single file instead ("${text}")`);
    await page.close();
}

async function theSingleFile(browser) {
    const page = await openPage(browser);
    const loaded = watchRequests(page);
    await page.goto(`file://${resolve(single)}?seconds=${seconds}`);
    await until(page, "s.box === 'Anflug'");
    await frameIs(page, 'intro', 'the single file, opened from disk, shows the introduction box');
    await page.keyboard.press('Enter');
    await until(page, 's.box === null');
    await frameIs(page, 'start', 'and the approach scene after it');
    const foreign = (await loaded()).filter((r) => !r.startsWith('file:') && !r.startsWith('data:'));
    check(foreign.length === 0, `it loads nothing but itself (${foreign.join(' ') || 'none'})`);
    await page.close();
}

// The cache names of the page's service worker, once it controls the page.
async function appCaches(page) {
    return page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        return (await caches.keys()).filter((n) => n.startsWith('weihnachtsflug-')).sort();
    });
}

// The folder's page as an app: Chromium finds it installable; after one visit
// it opens and plays with the network gone; a new version's page replaces the
// old one's cache. On a copy of the folder, served at an origin of its own.
async function anApp(browser) {
    const copy = mkdtempSync(join(scratch, 'app-'));
    cpSync(folder, copy, {recursive: true});
    const server = await serve(copy);
    const page = await openPage(browser);
    // Chromium tells each change of its workers' states: for the message of
    // a failed wait (seconds since the page opened, version, running state,
    // life-cycle state).
    const workers = [];
    if (engine === 'chromium') {
        const t0 = performance.now();
        const session = await page.createCDPSession();
        session.on('ServiceWorker.workerVersionUpdated', ({versions}) => {
            for (const v of versions) {
                const at = ((performance.now() - t0) / 1000).toFixed(2);
                workers.push(`${at}/v${v.versionId}:${v.runningStatus}:${v.status}`);
            }
        });
        await session.send('ServiceWorker.enable');
    }
    try {
        await page.goto(`${server.url}?seconds=${seconds}`);
        await until(page, "s.box === 'Anflug'");
        const first = await appCaches(page);
        const version = /const CACHE = '([^']+)'/.exec(readFileSync(join(copy, 'sw.js'), 'latin1'));
        check(version && first.join() === version[1],
              `after the first visit the page's files are in the cache ${version && version[1]} (${first})`);
        await until(page, 'navigator.serviceWorker.controller !== null');
        if (can.installable) {
            const cdp = await page.createCDPSession();
            const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
            check(installabilityErrors.length === 0,
                  `Chromium finds the page installable (${installabilityErrors.map((e) => e.errorId).join(' ') || 'no errors'})`);
        } else {
            skip('the engine does not tell whether it would install the page as an app');
        }
        const manifest = JSON.parse(readFileSync(join(copy, 'manifest.webmanifest'), 'utf8'));
        // A PNG's size is in its header chunk, after the signature.
        const icons = manifest.icons.map((i) => {
            const png = readFileSync(join(copy, i.src));
            return `${i.sizes}=${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
        });
        check(manifest.display === 'standalone' && icons.join() === '192x192=192x192,512x512=512x512',
              `the manifest: standalone, icons of the sizes it states (${icons})`);
        const firstVisit = server.sent();

        // A visit with the cache warm: the page comes from it.
        await page.reload();
        await until(page, "s.box === 'Anflug'");
        const warmVisit = server.sent() - firstVisit;
        console.log(`# transferred: ${firstVisit} bytes on the first visit (the page, and the ` +
                    `service worker's copy of it), ${warmVisit} bytes on a visit with a warm cache`);
        check(warmVisit < 4096, `a visit with a warm cache fetches no more than the worker (${warmVisit} bytes)`);

        // Offline: the page loads from the cache and plays.
        server.offline(true);
        await page.goto(`${server.url}?seconds=${seconds}`);
        await until(page, "s.box === 'Anflug'");
        await frameIs(page, 'intro', 'offline, the page opens with the introduction box');
        await page.keyboard.press('Enter');
        await until(page, 's.box === null');
        await frameIs(page, 'start', 'offline, Enter closes it: the approach scene');
        await page.keyboard.press(' ');
        await sleep(400);
        const climbed = altitudeOf(await canvasPixels(page));
        check(climbed !== null && climbed > 1, `offline, Space starts the climb (altitude ${climbed})`);
        server.offline(false);

        // A new version on the server while the page is open: its worker
        // installs, takes over the page and replaces the old cache; the next
        // visit shows the new page. The browser looks for a new worker when
        // it sees fit; the test asks for the look, as any script of the page
        // may. It asks once the page has loaded: a browser hands an open page
        // to the new worker only when the old one has nothing left to do, and
        // Chromium, when the old worker had to start again for the page's own
        // loads, leaves it running until its idle time (30 s) is up.
        await page.goto(`${server.url}?seconds=${seconds}`);
        await until(page, "s.box === 'Anflug'");
        const next = `${version[1]}-next`;
        writeFileSync(join(copy, 'sw.js'),
                      readFileSync(join(copy, 'sw.js'), 'latin1').replace(version[1], next));
        writeFileSync(join(copy, 'index.html'),
                      readFileSync(join(copy, 'index.html'), 'utf8').replace('<title>', '<title>Neu: '));
        await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
        await page.waitForFunction(async (name) => (await caches.keys()).join() === name,
                                   {timeout: 20000, polling: 100}, next)
            .catch(async (error) => {
                // What the browser had then: the caches, and each worker of
                // the page's registration with its state.
                const had = await page.evaluate(async () => {
                    const reg = await navigator.serviceWorker.getRegistration();
                    const worker = (w) => w && `${w.state}`;
                    return {caches: await caches.keys(), installing: worker(reg && reg.installing),
                            waiting: worker(reg && reg.waiting), active: worker(reg && reg.active),
                            controlled: navigator.serviceWorker.controller !== null};
                }).catch((e) => e.message);
                error.message += `; the new cache ${next}, the page had ${JSON.stringify(had)}, ` +
                                 `the server sent ${server.requests().join(' ')}` +
                                 (workers.length ? `, the workers went ${workers.join(' ')}` : '');
                throw error;
            });
        check(true, `the new version's cache ${next} replaced the old one`);
        await page.goto(`${server.url}?seconds=${seconds}`);
        const title = await page.title();
        check(title.startsWith('Neu: '), `the next visit shows the new version's page ("${title}")`);
    } finally {
        await page.close();
        server.stop();
    }
}

// The phone (browser.mjs), and the same phone on its side.
const ON_ITS_SIDE = {...PHONE, width: 844, height: 390, isLandscape: true};
const FLIGHT_KEYS = 'ArrowDown ArrowLeft ArrowRight ArrowUp Space';
const SYMBOLS = '123456789ABCDEFGHIJKLMNOPQRSTUVW'.split('');
const BAUBLE_KEYS = [...SYMBOLS, 'F2', 'F3', 'F9'].sort().join(' ');

function shownKeys(facts) {
    return facts.keys.filter((k) => k.shown).map((k) => k.name).sort().join(' ');
}

// The middle of the on-screen key `name` while it shows; null if it does not.
async function keyOnScreen(page, name) {
    return page.evaluate((n) => {
        const b = document.querySelector(`#tasten button[aria-keyshortcuts="${n}"]`);
        if (!b || b.hidden || document.getElementById('tasten').hidden) return null;
        const r = b.getBoundingClientRect();
        return {x: r.left + r.width / 2, y: r.top + r.height / 2};
    }, name);
}

async function tap(page, name) {
    const at = await keyOnScreen(page, name);
    if (!at) throw new Error(`the key ${name} is not on the screen`);
    await page.touchscreen.tap(at.x, at.y);
}

// Holds the on-screen key `name` down for `ms`; resolves to how long it was
// down at most, in ms.
async function hold(page, name, ms) {
    const at = await keyOnScreen(page, name);
    if (!at) throw new Error(`the key ${name} is not on the screen`);
    const t0 = performance.now();
    await page.touchscreen.touchStart(at.x, at.y);
    await sleep(ms);
    await page.touchscreen.touchEnd();
    return performance.now() - t0;
}

// Taps the OK button of the box the native frame `name` shows.
async function tapOk(page, name) {
    const at = await onPage(page, okButton(name));
    await page.touchscreen.tap(at.x, at.y);
}

// The keys on a touch screen: real buttons, the flight's until the tree
// shows; the picture and the keys fit phones and tablets, upright and on
// their side, and follow the rotation; Space held on a box closes it as it
// comes up.
async function theKeysOnATouchScreen(browser, url) {
    const page = await openPage(browser, PHONE);
    await page.goto(`${url}?seconds=${seconds}`);
    await until(page, "s.box === 'Anflug'");
    const facts = await layoutFacts(page);
    const names = facts.keys.map((k) => k.name).sort().join(' ');
    check(facts.keys.every((k) => k.tag === 'BUTTON') &&
              names === [...FLIGHT_KEYS.split(' '), ...BAUBLE_KEYS.split(' ')].sort().join(' '),
          `40 buttons, named by aria-keyshortcuts: the arrows, Space, F2, F3, F9, 1-9, A-W (${names})`);
    const labels = Object.fromEntries(facts.keys.map((k) => [k.name, k.label]));
    check(labels.Space === 'Leertaste' && labels.F2 === 'HilfeF2' && labels.F3 === 'SpeichernF3' &&
              labels.F9 === 'NeuF9' && labels.A === 'A' && labels['1'] === '1',
          `German labels (${labels.Space}, ${labels.F2}, ${labels.F3}, ${labels.F9})`);
    check(shownKeys(facts) === FLIGHT_KEYS, `in the flight the arrows and Space show (${shownKeys(facts)})`);
    const styles = await page.evaluate(() => {
        const body = getComputedStyle(document.body);
        const key = getComputedStyle(document.querySelector('#tasten button'));
        return [body.touchAction, body.userSelect || body.webkitUserSelect, key.touchAction];
    });
    check(styles.join() === 'manipulation,none,none',
          `no double-tap zoom or text selection on the page, no panning from a key (${styles})`);
    await screenshot(page, 'intro');

    // Space held down on the introduction box: the box stays until it comes up.
    const space = await keyOnScreen(page, 'Space');
    await page.touchscreen.touchStart(space.x, space.y);
    await sleep(150);
    check((await status(page)).box === 'Anflug', 'Space pressed on the box: the box stays open');
    await page.touchscreen.touchEnd();
    await until(page, 's.box === null', 5000);
    check((await status(page)).keys === 0, 'Space let go: the box is closed, the key was the box\'s');

    // Phones and tablets, upright and on their side, one after the other as a
    // turned device does.
    for (const size of [
        PHONE, ON_ITS_SIDE,
        {width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
        {width: 568, height: 320, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
        {width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
        {width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
    ]) {
        await page.setViewport(size);
        await settle(page);
        checkLayout(await layoutFacts(page), size, null);
    }
    await page.close();
}

// A whole game by taps alone on the phone held as `viewport` says: OK of
// the introduction box, Space and the climb, an arrow held until the plane is
// off the track for good, OK of the landing box, F2 and its replay, the
// sixteen pairs, F9, F3.
async function aGameByTaps(browser, url, downloads, viewport, name) {
    const page = await openPage(browser, viewport);
    await page.goto(`${url}?seconds=${seconds}`);
    await until(page, "s.box === 'Anflug'");
    check((await status(page)).touch, `${name}: the phone shows the keys on its screen`);
    await frameIs(page, 'intro', `${name}: the introduction box`);
    await tapOk(page, 'intro');
    await until(page, 's.box === null', 5000);
    await frameIs(page, 'start', `${name}: a tap on OK closes it; the approach scene`);

    // The looks at the climb and the held arrow first, everything slow after
    // them: the native look-ups of the climb's frames take seconds under
    // load (the canvas has a pixel for each of the phone's device pixels),
    // and the flight goes on meanwhile: past 166, where the drift begins,
    // and to its fifteenth error about half a minute after the tap, after
    // which the keys go to the landing box.
    await tap(page, 'Space');
    await sleep(400);
    const firstPixels = await canvasPixels(page);
    await sleep(400);
    const secondPixels = await canvasPixels(page);
    check((await status(page)).keys === 1, `${name}: the tap was one key press`);

    // The climb's drift takes the plane off the track at altitude 166: the
    // first error. Then the up arrow held: it repeats after the delay of a
    // held key, at its rate; the game takes every press once its pauses let
    // it. (Up, and only after the drift began, so that the plane never comes
    // down to 166 again: a flight whose fifteenth error falls on the climb
    // tick that starts the drift leaves the plane drifting in the pairs.)
    await until(page, 's.pauses > 0', 30000);
    const before = await status(page);
    const held = await hold(page, 'ArrowUp', 1200);
    // The presses wait for the end of a pause the plane off the track makes:
    // then the game takes them all before its next tick.
    await sleep(100);
    const pausesThen = (await status(page)).pauses;
    await until(page, `!s.pausing || s.pauses > ${pausesThen}`, 5000);
    const presses = (await status(page)).keys - 1;
    const most = 1 + Math.floor((held - 500) / 33) + 1;
    check(presses >= 2 && presses <= most,
          `${name}: the arrow held ${held.toFixed(0)} ms gave ${presses} presses: the press and its repeats (2 to ${most}; held after ${before.pauses} pauses, ${before.box ? `with the box ${before.box} open` : 'in the flight'})`);
    await screenshot(page, `${name}-flight`);

    const first = altitudeOf(firstPixels), second = altitudeOf(secondPixels);
    check(first !== null && second !== null && second - first > 1,
          `${name}: a tap on Space climbs: the plane from altitude ${first} to ${second}, each a frame of the native climb`);

    await until(page, "s.box === 'Anflug' && s.boxes === 2", 90000);
    await frameIs(page, 'landing', `${name}: off the track, the fifteenth error brings the landing box`);
    await tapOk(page, 'landing');
    await until(page, 's.box === null', 5000);
    await frameIs(page, 'pairs', `${name}: a tap on OK closes it; the pairs scene`);
    const baubles = await layoutFacts(page);
    check(shownKeys(baubles) === BAUBLE_KEYS, `${name}: among the baubles the symbol keys, F2, F3 and F9 show (${shownKeys(baubles)})`);
    checkLayout(baubles, viewport, null);

    // F2: all sixteen pairs shown in turn, then covered.
    let pauses = (await status(page)).pauses;
    await tap(page, 'F2');
    await until(page, `s.pauses === ${pauses + 16} && !s.pausing`, 40000);
    await frameIs(page, 'helped', `${name}: F2 shows every pair, then covers them`);

    // The sixteen pairs of the deal, tapped in the order the help shows them.
    const deal = readFileSync(join(referenceDir, 'string.txt')).toString('latin1').split('\r\n');
    const keysBefore = (await status(page)).keys;
    for (const symbol of deal.slice(0, 32)) await tap(page, symbol);
    await until(page, `s.keys === ${keysBefore + 32}`, 5000);
    await frameIs(page, 'won', `${name}: the sixteen pairs tapped: the greeting and the star on the tree`);
    await screenshot(page, `${name}-won`);

    pauses = (await status(page)).pauses;
    await tap(page, 'F9');
    await until(page, `s.pauses === ${pauses + 16} && !s.pausing`, 40000);
    await frameIs(page, 'dealt', `${name}: F9 deals anew and shows the new pairs`);
    await tap(page, 'F3');
    const file = await downloaded(downloads, 'string.txt');
    check(file.equals(readFileSync(join(referenceDir, 'string-dealt.txt'))),
          `${name}: F3 hands string.txt with the new deal to the browser's download (${file.length} bytes)`);
    await page.close();
}

const downloadRoot = mkdtempSync(join(scratch, 'downloads-'));
let browser = await launchEngine(engine === 'phone' ? 'chromium' : engine, downloadRoot);
const server = await serve(folder);
console.log(`# ${engine}: ${browser.version}`);
const scenarios = engine === 'phone' ? [
    ['the keys on a touch screen', () => theKeysOnATouchScreen(browser, server.url)],
    ['a game by taps, upright', () => aGameByTaps(browser, server.url, downloadRoot, PHONE, 'upright')],
    ['a game by taps, landscape', () => aGameByTaps(browser, server.url, downloadRoot, ON_ITS_SIDE, 'landscape')],
] : [
    ['the page', () => thePage(browser, server.url)],
    ...(can.pixelRatio ? [['at every pixel ratio', () => atEveryPixelRatio(browser, server.url)]] : []),
    ['the keys', () => theKeysAreTheGames(browser, server.url)],
    ['focus and pointer', () => focusAndPointer(browser, server.url)],
    ['a whole game', () => aWholeGame(browser, server.url, downloadRoot)],
    ['Enter then F2 in the last pause', () => enterThenF2InTheLastPause(browser, server.url)],
    ['Enter held past the landing box', () => enterHeldPastTheLandingBox(browser, server.url)],
    ['the single file', () => theSingleFile(browser)],
    ['the folder from disk', () => theFolderFromDisk(browser)],
    ['an app', () => anApp(browser)],
];
// WebKitGTK's web process now and then ends on an assertion of its own (a
// trap in libwebkit2gtk, seen with 2.50 at different points of a game, under
// load). Its driver then answers "Could not parse script result", or an
// input action it was carrying out ends in "unknown error", or the page
// answers without the game it had loaded (a new, blank process took it
// over), or the session is gone. That is the browser's fault, not the
// page's (the kernel's log names it: "trap invalid opcode ... in
// libwebkit2gtk", an assertion of WebKit's): the scenario runs again, whole,
// in a new browser, and the output says so and counts the crashes. Seen
// twice in a row under the load of make test's three lanes, so up to two
// runs more; a third crash, or any other error, fails it.
const webKitLost = /Could not parse script result|page crash or hang|invalid session id/;
let webKitCrashes = 0;
async function webProcessEnded(error) {
    if (engine !== 'webkit') return false;
    if (webKitLost.test(error.message)) return true;
    if (!lastPage) return false;
    try {
        return !(await lastPage.evaluate(() => typeof Module !== 'undefined' && !!Module.wf));
    } catch (again) {
        return webKitLost.test(again.message) || /unknown error/.test(again.message);
    }
}

// WF_PAGE_SCENARIOS, a regular expression, runs only the scenarios whose
// names it matches (to repeat one while hunting a fault).
const only = new RegExp(process.env.WF_PAGE_SCENARIOS || '');
try {
    for (const [name, run] of scenarios.filter(([name]) => only.test(name))) {
        console.log(`# ${name}`);
        const t0 = performance.now();
        for (let runs = 1; ; ++runs) {
            try {
                await run();
                break;
            } catch (error) {
                if (runs < 3 && await webProcessEnded(error)) {
                    ++webKitCrashes;
                    console.log(`# WebKit's web process ended (${error.message}): "${name}" runs again in a new browser`);
                    await browser.close().catch(() => {});
                    browser = await launchEngine(engine, downloadRoot);
                } else {
                    check(false, `${name}: ${error.message}`);
                    break;
                }
            }
        }
        console.log(`#   ${((performance.now() - t0) / 1000).toFixed(1)} s`);
    }
} finally {
    server.stop();
    await browser.close();
}
if (engine === 'webkit') console.log(`# WebKit's web process ended ${webKitCrashes} time(s)`);
console.log(failed ? `${failed} check(s) failed` : 'all checks passed');
writeFileSync(join(scratch, 'result'), failed ? 'failed\n' : 'passed\n');
process.exit(failed ? 1 : 0);
