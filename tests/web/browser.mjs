// SPDX-License-Identifier: MIT
// What the web page's browser tests and benchmark share: Debian's Chromium
// through puppeteer-core, a static server on 127.0.0.1 (Python's), the
// canvas's pixels (compared with the native frames by tests/web/web_reference).
import {spawn} from 'node:child_process';

import puppeteer from 'puppeteer-core';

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

// Serves `folder` on 127.0.0.1 at a free port; resolves to {url, stop()}.
export function serve(folder) {
    return new Promise((resolve, reject) => {
        const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                         '--directory', folder],
                             {stdio: ['ignore', 'pipe', 'pipe']});
        let out = '';
        const timer = setTimeout(() => reject(new Error(`no server: ${out}`)), 10000);
        server.stdout.on('data', (chunk) => {
            out += chunk;
            const m = /port (\d+)/.exec(out);
            if (m) {
                clearTimeout(timer);
                resolve({url: `http://127.0.0.1:${m[1]}/`, stop: () => server.kill()});
            }
        });
        server.stderr.on('data', () => {});  // the request log
        server.on('error', reject);
    });
}

// The canvas's pixels as RGBA bytes.
export async function canvasPixels(page) {
    const base64 = await page.evaluate(() => {
        const c = document.getElementById('spiel');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let s = '';
        for (let i = 0; i < d.length; i += 0x8000) {
            s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
        }
        return btoa(s);
    });
    return Buffer.from(base64, 'base64');
}

// The page's account of what the game is doing (page.js).
export function status(page) {
    return page.evaluate(() => (window.Module && Module.wf ? {...Module.wf.status} : null));
}

// Waits until the page's status satisfies `condition`, a function's source
// over `s` (the status), e.g. "s.box === 'Anflug'".
export async function until(page, condition, timeout = 30000) {
    await page.waitForFunction(`window.Module && Module.wf && ((s) => ${condition})(Module.wf.status)`,
                               {timeout, polling: 20});
}

// Two animation frames: what the game put on the canvas is on the screen.
export async function settle(page) {
    await page.evaluate(() => new Promise((resolve) =>
        requestAnimationFrame(() => requestAnimationFrame(resolve))));
}
