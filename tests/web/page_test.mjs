// SPDX-License-Identifier: MIT
// The web page in Debian's Chromium: what it shows, the keys, a whole game
// from the introduction box to the win, the single file from disk, and the
// page as an app (installable, offline, replaced by a new version). The
// canvas is compared pixel for pixel, by tests/web/web_reference, with the
// frames it draws natively for the same calendar seconds; the export with
// what it wrote into the reference folder. Run by scripts/test-web.sh:
//
//   node page_test.mjs <page folder> <single page> <reference folder> <seconds> <scratch folder>
//                      <web_reference>
//
// Prints one line per check and exits with 1 if any failed.
import {spawnSync} from 'node:child_process';
import {cpSync, existsSync, mkdtempSync, readFileSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {extname, join, resolve} from 'node:path';
import {setTimeout as sleep} from 'node:timers/promises';

import {canvasPixels, launch, serve, settle, status, until} from './browser.mjs';

const [folder, single, referenceDir, seconds, scratch, reference] = process.argv.slice(2);
if (!reference) {
    console.error('usage: node page_test.mjs <page folder> <single page> <reference folder> <seconds> <scratch folder> <web_reference>');
    process.exit(2);
}

let failed = 0;
function check(condition, what) {
    console.log(`${condition ? 'ok' : 'not ok'} - ${what}`);
    if (!condition) ++failed;
    return condition;
}

// The canvas equals the frame `name` that the native renderer draws for the
// same game (web_reference --compare, which keeps the actual, expected and
// difference pictures in the scratch folder when they differ).
async function frameIs(page, name, what) {
    await settle(page);
    const file = join(scratch, `canvas-${name}.rgba`);
    writeFileSync(file, await canvasPixels(page));
    const compared = spawnSync(reference, [seconds, '--compare', name, file, scratch],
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
    const found = spawnSync(reference, [seconds, '--altitude', file], {encoding: 'utf8'});
    return found.status === 0 ? Number(found.stdout.trim()) : null;
}

// Whether the canvas `pixels` equals the native frame `name`.
function equalsFrame(pixels, name) {
    const file = join(scratch, `canvas-${name}-seen.rgba`);
    writeFileSync(file, pixels);
    return spawnSync(reference, [seconds, '--compare', name, file, join(scratch, 'unequal')])
        .status === 0;
}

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

async function thePage(browser, url) {
    const page = await browser.newPage();
    const requests = [];
    page.on('request', (r) => requests.push(r.url()));
    await page.goto(`${url}?seconds=${seconds}`);
    await until(page, "s.box === 'Anflug'");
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
        };
    });
    check(facts.lang === 'de' && facts.title === 'von Tovald Brennhag',
          `the page is German and titled "von Tovald Brennhag" (${facts.lang}, ${facts.title})`);
    check(facts.icon.startsWith('data:image/x-icon;base64,'), 'the icon is built into the page');
    check(facts.size.join() === '596,505,596,505', `one canvas of the client size (${facts.size})`);
    check(facts.rendering === 'pixelated', 'zoomed, the canvas keeps its pixels crisp');
    check(facts.focused, 'the canvas has the keyboard focus on load');
    const foreign = requests.filter((r) => !r.startsWith(url) && !r.startsWith('data:'));
    check(foreign.length === 0, `nothing is loaded from elsewhere (${foreign.join(' ') || 'none'})`);
    await page.close();
}

async function aWholeGame(browser, url, downloads) {
    const page = await browser.newPage();
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await page.goto(`${url}?seconds=${seconds}`);
    await until(page, "s.box === 'Anflug'");
    await frameIs(page, 'intro', 'the introduction box on the black canvas');

    await page.keyboard.press('Enter');
    await until(page, 's.box === null');
    await frameIs(page, 'start', 'Enter closes the box; the approach scene');

    // The climb: the plane rises, one pixel a tick.
    await page.keyboard.press('Space');
    await sleep(400);
    const firstPixels = await canvasPixels(page);
    await sleep(400);
    const secondPixels = await canvasPixels(page);
    const first = altitudeOf(firstPixels), second = altitudeOf(secondPixels);
    check(first !== null && second !== null && second - first > 1,
          `Space climbs: the plane from altitude ${first} to ${second}, each a frame of the native climb`);

    // The page held up for two seconds, as a hidden tab's timers are: the
    // climb goes on where it was, without making up the 55 ticks it missed.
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
    const allowed = Math.floor((performance.now() - t0 - 2000) / 36) + 2;
    const held = altitudeOf(heldPixels), resumed = altitudeOf(resumedPixels);
    check((await status(page)).pauses === 0 && held !== null && resumed !== null &&
              resumed - held >= 1 && resumed - held <= allowed,
          `after the page was held up, the climb goes on without catching up (${resumed - held} rows, at most ${allowed})`);

    // Steering: Left sends the plane off the track; the fifteenth error lands it.
    await page.keyboard.press('ArrowLeft');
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
    const file = join(downloads, 'string.txt');
    for (let i = 0; i < 100 && !existsSync(file); ++i) await sleep(50);
    const deal = existsSync(file) ? readFileSync(file) : Buffer.alloc(0);
    const expected = readFileSync(join(referenceDir, 'string.txt'));
    check(deal.length === 96 && deal.equals(expected),
          `F3 downloads string.txt: the deal, 96 bytes with CR LF (${deal.length} bytes)`);
    const symbols = deal.toString('latin1').split('\r\n').slice(0, 32);

    // The pairs typed from it; the last one during the pause of the help replay.
    for (let m = 0; m < 15; ++m) await keys(page, [keyFor(symbols[2 * m]), keyFor(symbols[2 * m + 1])]);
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
// A new page, the introduction closed, the climb started and steered off
// the track at once: fifteen errors with their pauses, then the landing box.
async function offTheTrack(browser, url) {
    const page = await browser.newPage();
    await page.goto(`${url}?seconds=${seconds}`);
    await until(page, "s.box === 'Anflug'");
    await page.keyboard.press('Enter');
    await until(page, 's.box === null');
    await page.keyboard.press('Space');
    await sleep(200);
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
    const page = await browser.newPage();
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
    await page.keyboard.down('Space');
    await sleep(100);
    check((await status(page)).box === 'Anflug', 'Space does not close the box on its press');
    await page.keyboard.up('Space');
    await until(page, 's.box === null', 5000);
    check(true, 'Space closes the box on its release');
    await page.close();
}

async function focusAndPointer(browser, url) {
    const page = await browser.newPage();
    await page.goto(`${url}?seconds=${seconds}`);
    await until(page, "s.box === 'Anflug'");
    const hint = () => page.evaluate(() => getComputedStyle(document.getElementById('hinweis')).visibility);
    check(await hint() === 'hidden', 'no hint while the canvas has the focus');
    await page.mouse.click(5, 5);  // the page beside the canvas
    check(await hint() === 'visible', 'the hint shows when the canvas has lost the focus');
    const box = await page.evaluate(() => {
        const r = document.getElementById('spiel').getBoundingClientRect();
        return {x: r.left, y: r.top};
    });
    // The OK button of the introduction box, at its bottom right (see intro.png).
    await page.mouse.click(box.x + 510, box.y + 340);
    check(await page.evaluate(() => document.activeElement.id) === 'spiel' && await hint() === 'hidden',
          'a click gives the canvas the focus again');
    await until(page, 's.box === null', 5000);
    check(true, 'a click on OK closes the box');
    await page.close();
}

async function theFolderFromDisk(browser) {
    const page = await browser.newPage();
    await page.goto(`file://${resolve(folder)}/index.html`);
    await page.waitForFunction(() => document.getElementById('hinweis').className === 'fehler',
                               {timeout: 10000});
    const text = await page.evaluate(() => document.getElementById('hinweis').textContent);
    check(text.includes('weihnachtsflug.html'),
          `the folder's page opened from disk says to open the single file instead ("${text}")`);
    await page.close();
}

async function theSingleFile(browser) {
    const page = await browser.newPage();
    const requests = [];
    page.on('request', (r) => requests.push(r.url()));
    await page.goto(`file://${resolve(single)}?seconds=${seconds}`);
    await until(page, "s.box === 'Anflug'");
    await frameIs(page, 'intro', 'the single file, opened from disk, shows the introduction box');
    await page.keyboard.press('Enter');
    await until(page, 's.box === null');
    await frameIs(page, 'start', 'and the approach scene after it');
    const foreign = requests.filter((r) => !r.startsWith('file:') && !r.startsWith('data:'));
    check(foreign.length === 0, `it loads nothing but itself (${foreign.join(' ') || 'none'})`);
    await page.close();
}

// Serves the files of `folder` on 127.0.0.1, read afresh for each request (a
// test may put a new version in place), and counts the bytes of the bodies
// it sends; resolves to {url, sent(), stop()}.
function countingServer(folder) {
    const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                   '.webmanifest': 'application/manifest+json', '.png': 'image/png'};
    let sent = 0;
    const server = createServer((request, response) => {
        let path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        if (path.endsWith('/')) path += 'index.html';
        const file = join(folder, path);
        if (!file.startsWith(folder + '/') || !existsSync(file)) {
            response.writeHead(404).end();
            return;
        }
        const body = readFileSync(file);
        sent += body.length;
        response.writeHead(200, {'Content-Type': types[extname(file)] || 'application/octet-stream',
                                 'Content-Length': body.length});
        response.end(body);
    });
    return new Promise((done) => server.listen(0, '127.0.0.1', () => done({
        url: `http://127.0.0.1:${server.address().port}/`,
        sent: () => sent,
        stop: () => server.close(),
    })));
}

// The cache names of the page's service worker, once it controls the page.
async function appCaches(page) {
    return page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        return (await caches.keys()).filter((n) => n.startsWith('weihnachtsflug-')).sort();
    });
}

// The folder's page as an app: Chromium finds it installable; after one visit
// it opens and plays with the network off; a new version's page replaces the
// old one's cache. On a copy of the folder, served at an origin of its own.
async function anApp(browser) {
    const copy = mkdtempSync(join(scratch, 'app-'));
    cpSync(folder, copy, {recursive: true});
    const server = await countingServer(copy);
    const page = await browser.newPage();
    try {
        await page.goto(`${server.url}?seconds=${seconds}`);
        await until(page, "s.box === 'Anflug'");
        const first = await appCaches(page);
        const version = /const CACHE = '([^']+)'/.exec(readFileSync(join(copy, 'sw.js'), 'latin1'));
        check(version && first.join() === version[1],
              `after the first visit the page's files are in the cache ${version && version[1]} (${first})`);
        await until(page, 'navigator.serviceWorker.controller !== null');
        const cdp = await page.createCDPSession();
        const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
        check(installabilityErrors.length === 0,
              `Chromium finds the page installable (${installabilityErrors.map((e) => e.errorId).join(' ') || 'no errors'})`);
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
        await page.setOfflineMode(true);
        await page.goto(`${server.url}?seconds=${seconds}`);
        await until(page, "s.box === 'Anflug'");
        await frameIs(page, 'intro', 'offline, the page opens with the introduction box');
        await page.keyboard.press('Enter');
        await until(page, 's.box === null');
        await frameIs(page, 'start', 'offline, Enter closes it: the approach scene');
        await page.keyboard.press('Space');
        await sleep(400);
        const climbed = altitudeOf(await canvasPixels(page));
        check(climbed !== null && climbed > 1, `offline, Space starts the climb (altitude ${climbed})`);
        await page.setOfflineMode(false);

        // A new version on the server: its worker takes over and its cache
        // replaces the old one; the next visit shows the new page.
        const next = `${version[1]}-next`;
        writeFileSync(join(copy, 'sw.js'),
                      readFileSync(join(copy, 'sw.js'), 'latin1').replace(version[1], next));
        writeFileSync(join(copy, 'index.html'),
                      readFileSync(join(copy, 'index.html'), 'utf8').replace('<title>', '<title>Neu: '));
        await page.goto(`${server.url}?seconds=${seconds}`);
        await page.waitForFunction(async (name) => (await caches.keys()).join() === name,
                                   {timeout: 20000, polling: 100}, next);
        check(true, `the new version's cache ${next} replaced the old one`);
        await page.goto(`${server.url}?seconds=${seconds}`);
        const title = await page.title();
        check(title.startsWith('Neu: '), `the next visit shows the new version's page ("${title}")`);
    } finally {
        await page.close();
        server.stop();
    }
}

const browser = await launch();
const server = await serve(folder);
try {
    const downloads = mkdtempSync(join(scratch, 'downloads-'));
    for (const [name, run] of [
        ['the page', () => thePage(browser, server.url)],
        ['the keys', () => theKeysAreTheGames(browser, server.url)],
        ['focus and pointer', () => focusAndPointer(browser, server.url)],
        ['a whole game', () => aWholeGame(browser, server.url, downloads)],
        ['Enter then F2 in the last pause', () => enterThenF2InTheLastPause(browser, server.url)],
        ['Enter held past the landing box', () => enterHeldPastTheLandingBox(browser, server.url)],
        ['the single file', () => theSingleFile(browser)],
        ['the folder from disk', () => theFolderFromDisk(browser)],
        ['an app', () => anApp(browser)],
    ]) {
        console.log(`# ${name}`);
        try {
            await run();
        } catch (error) {
            check(false, `${name}: ${error.message}`);
        }
    }
} finally {
    server.stop();
    await browser.close();
}
console.log(failed ? `${failed} check(s) failed` : 'all checks passed');
writeFileSync(join(scratch, 'result'), failed ? 'failed\n' : 'passed\n');
process.exit(failed ? 1 : 0);
