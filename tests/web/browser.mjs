// SPDX-License-Identifier: MIT
// What the web page's browser tests and benchmark share: Debian's Chromium
// and Firefox through puppeteer-core (Firefox over WebDriver BiDi), WebKitGTK
// through its WebDriver (webdriver.mjs), a static server on 127.0.0.1, the
// canvas's pixels (compared with the native frames by
// tests/web/web_reference).
import {existsSync, readFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {extname, join, resolve} from 'node:path';

import puppeteer from 'puppeteer-core';

import {launchWebKit} from './webdriver.mjs';

// A phone, as the page's tests emulate it in Chromium: 390 x 844 CSS pixels,
// three device pixels to one, a touch screen.
export const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

export async function launch() {
    const args = ['--disable-gpu', '--disable-extensions', '--mute-audio'];
    // Chromium's sandbox refuses to run as root.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    return puppeteer.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        headless: true,
        args,
    });
}

// A browser of `engine` (chromium, firefox or webkit), whose downloads go
// to the folder `downloads`. Resolves to {engine, version, newPage(),
// close()}; its pages have the part of puppeteer's page API that the tests
// use (webdriver.mjs for WebKit).
export async function launchEngine(engine, downloads) {
    if (engine === 'chromium') {
        const browser = await launch();
        const cdp = await browser.target().createCDPSession();
        await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
        return {engine, version: await browser.version(), newPage: () => browser.newPage(),
                close: () => browser.close()};
    }
    if (engine === 'firefox') {
        const browser = await puppeteer.launch({
            browser: 'firefox',
            executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
            headless: true,
            extraPrefsFirefox: {
                'browser.download.dir': downloads,
                'browser.download.folderList': 2,
                'browser.download.useDownloadDir': true,
                'browser.download.always_ask_before_handling_new_types': false,
                'browser.helperApps.neverAsk.saveToDisk': 'text/plain',
            },
        });
        return {engine, version: await browser.version(), newPage: () => browser.newPage(),
                close: () => browser.close()};
    }
    if (engine === 'webkit') return {engine, ...await launchWebKit(downloads)};
    throw new Error(`no engine ${engine}`);
}

// Serves the files of `folder` on 127.0.0.1 at a free port, in this process
// (listening at once, whatever the load), read afresh for each request (a
// test may put a new version in place), and counts the bytes of the bodies
// it sends; resolves to {url, sent(), requests(), offline(on), stop()}.
// Offline, it drops every connection, as a network that is gone. requests()
// lists what it was asked for, with the time in seconds since it started
// ("-" for a request it dropped).
export function serve(served) {
    const folder = resolve(served);
    const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                   '.webmanifest': 'application/manifest+json', '.png': 'image/png'};
    let sent = 0;
    let offline = false;
    const t0 = performance.now();
    const asked = [];
    const server = createServer((request, response) => {
        asked.push(`${((performance.now() - t0) / 1000).toFixed(1)}${offline ? '-' : ''}${request.url}`);
        if (offline) {
            request.socket.destroy();
            return;
        }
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
        requests: () => asked,
        offline: (on) => {
            offline = on;
            server.closeAllConnections();
        },
        stop: () => {
            server.closeAllConnections();
            server.close();
        },
    })));
}

// The canvas's pixels as RGBA bytes, with its `size` ("596x505"): as many as
// the device pixels the picture covers on the screen.
export async function canvasPixels(page) {
    const seen = await page.evaluate(() => {
        const c = document.getElementById('spiel');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let s = '';
        for (let i = 0; i < d.length; i += 0x8000) {
            s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
        }
        return {base64: btoa(s), size: `${c.width}x${c.height}`};
    });
    const pixels = Buffer.from(seen.base64, 'base64');
    pixels.size = seen.size;
    return pixels;
}

// The page's account of what the game is doing (page.js).
export function status(page) {
    return page.evaluate(() => (window.Module && Module.wf ? {...Module.wf.status} : null));
}

// Waits until the page's status satisfies `condition`, a function's source
// over `s` (the status), e.g. "s.box === 'Anflug'".
// On a time-out, the error says what the status was then.
export async function until(page, condition, timeout = 30000) {
    try {
        await page.waitForFunction(`window.Module && Module.wf && ((s) => ${condition})(Module.wf.status)`,
                                   {timeout, polling: 20});
    } catch (error) {
        const now = await page.evaluate(() => [Module.wf.status, performance.now()])
            .catch(() => 'unknown');
        error.message += `; the status then, and the page's clock: ${JSON.stringify(now)}`;
        throw error;
    }
}

// Two animation frames: what the game put on the canvas is on the screen.
export async function settle(page) {
    await page.evaluate(() => new Promise((resolve) =>
        requestAnimationFrame(() => requestAnimationFrame(resolve))));
}
