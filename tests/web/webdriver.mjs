// SPDX-License-Identifier: MIT
// A small client of the W3C WebDriver protocol for WebKitGTK's WebDriver
// (WebKitWebDriver driving its MiniBrowser), with the part of puppeteer's
// page that the page's tests use: goto, evaluate, waitForFunction, keyboard,
// mouse, screenshot, setViewport, reload, title, close. The driver and its
// browser run on the display of the environment (an Xvfb of the tests).
import {spawn} from 'node:child_process';
import {mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {setTimeout as sleep} from 'node:timers/promises';

const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// The WebDriver values of the keys the tests press, by puppeteer's names.
const KEYS = {
    Enter: '\uE007', Escape: '\uE00C', Space: '\uE00D', Tab: '\uE004', Backspace: '\uE003',
    PageUp: '\uE00E', PageDown: '\uE00F', ArrowLeft: '\uE012', ArrowUp: '\uE013',
    ArrowRight: '\uE014', ArrowDown: '\uE015', Shift: '\uE008',
};
for (let n = 1; n <= 12; ++n) KEYS[`F${n}`] = String.fromCharCode(0xE031 + n - 1);

function keyValue(name) {
    if (KEYS[name]) return KEYS[name];
    let m = /^Key([A-Z])$/.exec(name);
    if (m) return m[1].toLowerCase();
    m = /^Digit([0-9])$/.exec(name);
    if (m) return m[1];
    if (name.length === 1) return name;
    throw new Error(`webdriver: no key ${name}`);
}

function freePort() {
    return new Promise((resolve, reject) => {
        const server = createServer();
        server.on('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const {port} = server.address();
            server.close(() => resolve(port));
        });
    });
}

class Session {
    constructor(base, id) {
        this.base = base;
        this.id = id;
    }

    async send(method, path, body) {
        // A command the driver does not answer within a minute will not be answered.
        const response = await fetch(`${this.base}/session/${this.id}${path}`, {
            method,
            headers: {'Content-Type': 'application/json'},
            body: body === undefined ? undefined : JSON.stringify(body),
            signal: AbortSignal.timeout(60000),
        });
        const answer = await response.json();
        if (answer.value && answer.value.error) {
            throw new Error(`webdriver ${method} ${path}: ${answer.value.error}: ${answer.value.message}`);
        }
        return answer.value;
    }
}

// One window of the browser, as a puppeteer page.
class Page {
    constructor(session, handle, home, release) {
        this.session = session;
        this.handle = handle;
        this.home = home;
        this.release = release;
        this.keyboard = {
            press: (key) => this.keys([['keyDown', key], ['keyUp', key]]),
            down: (key) => this.keys([['keyDown', key]]),
            up: (key) => this.keys([['keyUp', key]]),
        };
        this.mouse = {
            click: (x, y) => this.session.send('POST', '/actions', {actions: [{
                type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'},
                actions: [{type: 'pointerMove', x: Math.round(x), y: Math.round(y)},
                          {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}],
            }]}),
        };
    }

    async activate() {
        await this.session.send('POST', '/window', {handle: this.handle});
    }

    keys(list) {
        return this.session.send('POST', '/actions', {actions: [{
            type: 'key', id: 'keyboard',
            actions: list.map(([type, key]) => ({type, value: keyValue(key)})),
        }]});
    }

    goto(url) {
        return this.session.send('POST', '/url', {url});
    }

    reload() {
        return this.session.send('POST', '/refresh', {});
    }

    title() {
        return this.session.send('GET', '/title');
    }

    // `what` is a function (called with `args`, awaited) or an expression.
    evaluate(what, ...args) {
        const script = typeof what === 'function'
            ? `return await (${what}).apply(null, arguments);`
            : `return await (${what});`;
        return this.session.send('POST', '/execute/sync', {script, args});
    }

    async waitForFunction(what, {timeout = 30000, polling = 100} = {}, ...args) {
        const end = Date.now() + timeout;
        let last;
        for (;;) {
            last = await this.evaluate(what, ...args);
            if (last) return last;
            if (Date.now() > end) {
                throw new Error(`Waiting failed: ${timeout}ms exceeded (${String(what).slice(0, 120)})`);
            }
            await sleep(polling);
        }
    }

    async screenshot({path}) {
        const png = Buffer.from(await this.session.send('GET', '/screenshot'), 'base64');
        if (path) writeFileSync(path, png);
        return png;
    }

    // The window's size set so that the page's viewport is width x height
    // (the browser's own bars take the rest), at the top left of the screen,
    // where all of it shows (a screenshot takes only what shows).
    async setViewport({width, height}) {
        let rect = {x: 0, y: 0, width, height}, w = 0, h = 0;
        for (let i = 0; i < 3; ++i) {
            const before = await this.viewport();
            await this.session.send('POST', '/window/rect', rect);
            [w, h] = await this.settledViewport(before, [width, height]);
            if (w === width && h === height) return;
            rect = {...rect, width: rect.width + width - w, height: rect.height + height - h};
        }
        throw new Error(`webdriver: no viewport of ${width}x${height} (the last: ${w}x${h})`);
    }

    viewport() {
        return this.evaluate(() => [innerWidth, innerHeight]);
    }

    // The page's size once the window manager has carried out a resize: the
    // size `wanted`, or another that differs from `before` and stays for a
    // while (the window's frame takes its part), or, after 3 s, whatever
    // the page has.
    async settledViewport(before, wanted) {
        const same = (a, b) => a[0] === b[0] && a[1] === b[1];
        const end = Date.now() + 3000;
        let last = await this.viewport(), since = Date.now();
        for (;;) {
            if (same(last, wanted)) return last;
            if (!same(last, before) && Date.now() - since >= 300) return last;
            if (Date.now() > end) return last;
            await sleep(50);
            const now = await this.viewport();
            if (!same(now, last)) since = Date.now();
            last = now;
        }
    }

    // The browser's first window is left blank for the next page; any other is closed.
    async close() {
        if (this.handle === this.home) {
            await this.goto('about:blank');
            this.release();
            return;
        }
        await this.session.send('DELETE', '/window');
        await this.session.send('POST', '/window', {handle: this.home});
    }
}

// Whether a MiniBrowser (`binary`) still runs on this display: one that is
// still going away would take a new session's start for its own.
function browserStillRuns(binary) {
    for (const pid of readdirSync('/proc')) {
        if (!/^\d+$/.test(pid)) continue;
        try {
            if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').startsWith(binary)) continue;
            const environment = readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0');
            if (environment.includes(`DISPLAY=${process.env.DISPLAY}`)) return true;
        } catch {
            // it ended meanwhile
        }
    }
    return false;
}

// Starts WebKitWebDriver and a session of its MiniBrowser, whose downloads
// go to the folder `downloads` (GLib's download folder, from a
// user-dirs.dirs of its own); resolves to a browser with newPage(), version
// and close().
export async function launchWebKit(downloads) {
    const port = await freePort();
    const config = mkdtempSync(join(tmpdir(), 'wf-webkit-'));
    writeFileSync(join(config, 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloads || tmpdir()}"\n`);
    const driver = spawn(process.env.WEBKIT_WEBDRIVER || 'WebKitWebDriver', [`--port=${port}`],
                         {stdio: ['ignore', 'ignore', 'pipe'],
                          env: {...process.env, XDG_CONFIG_HOME: config}});
    driver.on('exit', () => rmSync(config, {recursive: true, force: true}));
    let said = '';
    driver.stderr.on('data', (chunk) => { said += chunk; });
    const base = `http://127.0.0.1:${port}`;
    let answer = null;
    for (let i = 0; i < 100 && !answer; ++i) {
        try {
            const response = await fetch(`${base}/session`, {
                method: 'POST',
                headers: {'Content-Type': 'application/json'},
                body: JSON.stringify({capabilities: {alwaysMatch: {
                    'webkitgtk:browserOptions': {binary: process.env.MINIBROWSER || MINIBROWSER,
                                                 args: ['--automation']},
                }}}),
            });
            answer = await response.json();
        } catch {
            await sleep(100);  // the driver is not listening yet
        }
    }
    if (!answer || !answer.value || !answer.value.sessionId) {
        driver.kill();
        throw new Error(`webdriver: no session (${JSON.stringify(answer)} ${said})`);
    }
    const session = new Session(base, answer.value.sessionId);
    const version = `${answer.value.capabilities.browserName} ${answer.value.capabilities.browserVersion}`;
    // A page takes the browser's first window, which has the desktop's focus
    // as a player's browser has; a second page at the same time gets a
    // window of its own. The first window stays open, so that the session
    // outlives the pages.
    const home = await session.send('GET', '/window');
    let homeTaken = false;
    return {
        version,
        async newPage() {
            let handle = home;
            if (homeTaken) {
                ({handle} = await session.send('POST', '/window/new', {type: 'window'}));
            }
            homeTaken = true;
            const page = new Page(session, handle, home, () => { homeTaken = false; });
            await page.activate();
            return page;
        },
        // Ends the session and waits (up to 10 s) until its browser is gone.
        async close() {
            try {
                await fetch(`${base}/session/${session.id}`, {method: 'DELETE'});
            } finally {
                driver.kill();
                const binary = process.env.MINIBROWSER || MINIBROWSER;
                for (let i = 0; i < 100 && browserStillRuns(binary); ++i) await sleep(100);
            }
        },
    };
}
