// SPDX-License-Identifier: MIT
// Figures of the web page in headless Chromium (run by scripts/bench-web.sh):
//  1. what a player downloads: the page, its script and its WebAssembly
//     module, as sent gzip-compressed (Resource Timing's transfer sizes);
//  2. the time from navigation to the drawn introduction box, with an empty cache;
//  3. the CPU the page uses while idle in the approach scene;
//  4. the intervals between the ticks of the three timers over a minute of
//     flight (the benchmark page bench/, see bench/web_bench.cpp).
//
//   node bench.mjs <build-web folder> [flight seconds]
import {readFileSync, readdirSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {extname, join, normalize} from 'node:path';
import {setTimeout as sleep} from 'node:timers/promises';
import {gzipSync} from 'node:zlib';

import {launch, until} from './browser.mjs';

const [build, flightArg] = process.argv.slice(2);
if (!build) {
    console.error('usage: node bench.mjs <build-web folder> [flight seconds]');
    process.exit(2);
}
const flightSeconds = Number(flightArg || 60);

// A static server on 127.0.0.1 that compresses as web servers commonly do
// (gzip, level 6).
function gzipServer(root) {
    const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
    const server = createServer((request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
        const file = join(root, path.endsWith('/') ? `${path}index.html` : path);
        let body;
        try {
            body = readFileSync(file);
        } catch {
            response.writeHead(404);
            response.end();
            return;
        }
        const headers = {'Content-Type': types[extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store'};
        if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
            body = gzipSync(body, {level: 6});
            headers['Content-Encoding'] = 'gzip';
        }
        response.writeHead(200, headers);
        response.end(body);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        stop: () => server.close(),
    })));
}

function median(values) {
    const v = [...values].sort((a, b) => a - b);
    return v[Math.floor(v.length / 2)];
}

// CPU seconds (user and system) of a process and all its descendants.
function cpuOfTree(pid) {
    const hz = 100;  // USER_HZ on Linux
    const children = new Map();
    const cpu = new Map();
    for (const entry of readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) continue;
        let stat;
        try {
            stat = readFileSync(`/proc/${entry}/stat`, 'latin1');
        } catch {
            continue;
        }
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        const parent = Number(fields[1]);
        if (!children.has(parent)) children.set(parent, []);
        children.get(parent).push(Number(entry));
        cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / hz);
    }
    let total = 0;
    const todo = [pid];
    while (todo.length) {
        const p = todo.pop();
        total += cpu.get(p) || 0;
        todo.push(...(children.get(p) || []));
    }
    return total;
}

async function taskSeconds(cdp) {
    const {metrics} = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
}

const browser = await launch();
const server = await gzipServer(build);
console.log(`load average before: ${readFileSync('/proc/loadavg', 'latin1').split(' ').slice(0, 3).join(' ')}`);
try {
    // 1 and 2: fresh loads, each in its own context (empty cache).
    const loads = [];
    let transfer = null;
    for (let i = 0; i < 5; ++i) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.goto(`${server.url}web/`);
        await until(page, 's.firstBoxDrawnAt !== null');
        const figures = await page.evaluate(() => ({
            box: Module.wf.status.firstBoxDrawnAt,
            resources: performance.getEntriesByType('resource').map((r) => ({
                name: r.name.split('/').pop(), transfer: r.transferSize, body: r.decodedBodySize})),
            page: performance.getEntriesByType('navigation')[0].transferSize,
            pageBody: performance.getEntriesByType('navigation')[0].decodedBodySize,
        }));
        loads.push(figures.box);
        transfer = transfer || figures;
        await context.close();
    }
    const sizes = [{name: 'index.html', transfer: transfer.page, body: transfer.pageBody},
                   ...transfer.resources];
    console.log('\nWhat a player downloads (gzip level 6, as sent):');
    let total = 0;
    for (const r of sizes) {
        console.log(`  ${r.name.padEnd(20)} ${String(r.body).padStart(9)} bytes, sent ${String(r.transfer).padStart(7)}`);
        total += r.transfer;
    }
    console.log(`  ${'together'.padEnd(20)} ${''.padStart(9)}        sent ${String(total).padStart(7)} (${(total / 1024).toFixed(0)} KiB)`);
    for (const f of ['web/weihnachtsflug.wasm', 'web/weihnachtsflug.js', 'web/index.html', 'weihnachtsflug.html']) {
        const raw = readFileSync(join(build, f));
        console.log(`  ${f.padEnd(26)} gzip -9: ${gzipSync(raw, {level: 9}).length} bytes (of ${statSync(join(build, f)).size})`);
    }
    console.log(`\nNavigation to the drawn introduction box, 5 loads with an empty cache: median ${median(loads).toFixed(0)} ms (${loads.map((t) => t.toFixed(0)).join(', ')})`);

    // 3: idle in the approach scene.
    {
        const page = await browser.newPage();
        const cdp = await page.createCDPSession();
        await cdp.send('Performance.enable');
        await page.goto(`${server.url}web/`);
        await until(page, "s.box === 'Anflug'");
        await page.keyboard.press('Enter');
        await until(page, 's.box === null');
        await sleep(3000);
        const seconds = 30;
        const task0 = await taskSeconds(cdp);
        const cpu0 = cpuOfTree(browser.process().pid);
        await sleep(seconds * 1000);
        const task1 = await taskSeconds(cdp);
        const cpu1 = cpuOfTree(browser.process().pid);
        console.log(`\nIdle in the approach scene for ${seconds} s: the page's main thread busy ${(100 * (task1 - task0) / seconds).toFixed(3)}% of the time; all of Chromium's processes ${(100 * (cpu1 - cpu0) / seconds).toFixed(2)}% of a core`);
        await page.close();
    }

    // 4: the timers in flight.
    {
        const page = await browser.newPage();
        const cdp = await page.createCDPSession();
        await cdp.send('Performance.enable');
        await page.goto(`${server.url}bench/?measure=${flightSeconds}`);
        await until(page, "s.box === 'Anflug'");
        await page.keyboard.press('Enter');
        await until(page, 's.box === null');
        await page.keyboard.press('Space');
        await page.keyboard.press('ArrowLeft');
        const task0 = await taskSeconds(cdp);
        const cpu0 = cpuOfTree(browser.process().pid);
        await page.waitForFunction('Module.benchResult', {timeout: (flightSeconds + 60) * 1000, polling: 500});
        const task1 = await taskSeconds(cdp);
        const cpu1 = cpuOfTree(browser.process().pid);
        const result = await page.evaluate(() => Module.benchResult);
        console.log(`\nThe three timers in flight for ${result.seconds.toFixed(1)} s (pauses: ${result.pauses}); intervals in ms:`);
        console.log('  timer   nominal  ticks   median      p1     p99  p99 |err|  max |err|');
        result.timers.forEach((t, i) => {
            console.log(`  Timer${i + 1} ${String(t.nominal).padStart(8)} ${String(t.ticks).padStart(6)} ${t.median.toFixed(3).padStart(8)} ${t.p1.toFixed(3).padStart(7)} ${t.p99.toFixed(3).padStart(7)} ${t.p99err.toFixed(3).padStart(10)} ${t.maxerr.toFixed(3).padStart(10)}`);
        });
        console.log(`  meanwhile: the page's main thread busy ${(100 * (task1 - task0) / result.seconds).toFixed(2)}% of the time; all of Chromium's processes ${(100 * (cpu1 - cpu0) / result.seconds).toFixed(1)}% of a core`);
        await page.close();
    }
} finally {
    server.stop();
    await browser.close();
}
