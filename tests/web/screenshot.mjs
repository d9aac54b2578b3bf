// SPDX-License-Identifier: MIT
// The README's picture of the web page: the page in headless Chromium, the
// plane climbing the runway.
//
//   node screenshot.mjs <page folder> <picture.png>
import {setTimeout as sleep} from 'node:timers/promises';

import {launch, serve, until} from './browser.mjs';

const [folder, picture] = process.argv.slice(2);
if (!picture) {
    console.error('usage: node screenshot.mjs <page folder> <picture.png>');
    process.exit(2);
}
const browser = await launch();
const server = await serve(folder);
try {
    const page = await browser.newPage();
    await page.setViewport({width: 760, height: 600});
    await page.goto(`${server.url}?seconds=1703376000`);
    await until(page, "s.box === 'Anflug'");
    await page.keyboard.press('Enter');
    await until(page, 's.box === null');
    await page.keyboard.press('Space');
    await sleep(3000);
    await page.screenshot({path: picture});
    console.log(picture);
} finally {
    server.stop();
    await browser.close();
}
