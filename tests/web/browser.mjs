// SPDX-License-Identifier: MIT
// What the web page's browser tests and benchmark share: Debian's Chromium
// through puppeteer-core, a static server on 127.0.0.1 (Python's), the
// canvas's pixels and the reference frames of tests/web/web_reference.
import {spawn} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {inflateSync} from 'node:zlib';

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

// An 8-bit RGB or RGBA PNG as {width, height, rgba}.
export function readPng(path) {
    const file = readFileSync(path);
    let pos = 8;
    let width = 0, height = 0, channels = 0;
    const data = [];
    while (pos < file.length) {
        const length = file.readUInt32BE(pos);
        const type = file.toString('latin1', pos + 4, pos + 8);
        const body = file.subarray(pos + 8, pos + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) {
                throw new Error(`${path}: not an 8-bit RGB(A) PNG without interlace`);
            }
            channels = body[9] === 2 ? 3 : 4;
        } else if (type === 'IDAT') {
            data.push(body);
        }
        pos += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const rgba = Buffer.alloc(width * height * 4);
    let previous = Buffer.alloc(stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? line[i - channels] : 0;
            const b = previous[i];
            const c = i >= channels ? previous[i - channels] : 0;
            let add = 0;
            if (filter === 1) add = a;
            else if (filter === 2) add = b;
            else if (filter === 3) add = (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            line[i] = (line[i] + add) & 0xFF;
        }
        for (let x = 0; x < width; ++x) {
            const o = (y * width + x) * 4;
            rgba[o] = line[x * channels];
            rgba[o + 1] = line[x * channels + 1];
            rgba[o + 2] = line[x * channels + 2];
            rgba[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
        }
        previous = line;
    }
    return {width, height, rgba};
}

// The pixels where two RGBA images of the same size differ: {count, first}.
export function difference(a, b, width) {
    let count = 0, first = null;
    for (let i = 0; i < a.length; i += 4) {
        if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2] || a[i + 3] !== b[i + 3]) {
            if (!first) first = {x: (i / 4) % width, y: Math.floor(i / 4 / width)};
            ++count;
        }
    }
    return {count, first};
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
