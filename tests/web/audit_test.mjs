// SPDX-License-Identifier: MIT
// The web page under the audits players' tools run, in Debian's Chromium, in
// the desktop view (800 x 600) and on a phone (browser.mjs's PHONE):
// - Lighthouse: accessibility, best practices and search engines, each 100;
// - axe-core: no violation of the WCAG 2.2 A and AA rules nor of its best
//   practices, on the page as it opens (the introduction box over the
//   picture) and with the game played (the keys on a touch screen shown).
//
//   node audit_test.mjs <page folder>
//
// Prints one line per check and, for each failed one, the audits or rules
// behind it; exits with 1 if any failed.
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';

import lighthouse from 'lighthouse';

import {PHONE, launch, serve, until} from './browser.mjs';

const [folder] = process.argv.slice(2);
if (!folder) {
    console.error('usage: node audit_test.mjs <page folder>');
    process.exit(2);
}

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const CATEGORIES = ['accessibility', 'best-practices', 'seo'];
const AXE_TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];

const VIEWS = {
    desktop: {
        viewport: {width: 800, height: 600},
        lighthouse: {formFactor: 'desktop',
                     screenEmulation: {mobile: false, width: 800, height: 600, deviceScaleFactor: 1,
                                       disabled: false}},
    },
    phone: {
        viewport: PHONE,
        lighthouse: {formFactor: 'mobile',
                     screenEmulation: {mobile: true, width: PHONE.width, height: PHONE.height,
                                       deviceScaleFactor: PHONE.deviceScaleFactor, disabled: false}},
    },
};

let failed = 0;
function check(condition, what, details = []) {
    console.log(`${condition ? 'ok' : 'not ok'} - ${what}`);
    for (const line of condition ? [] : details) console.log(`#   ${line}`);
    if (!condition) ++failed;
}

// Lighthouse's scores for the categories, in a tab of its own; the audits
// that did not pass, by category.
async function lighthouseScores(browser, url, view) {
    const page = await browser.newPage();
    try {
        const result = await lighthouse(url, {logLevel: 'error', output: 'json'}, {
            extends: 'lighthouse:default',
            settings: {onlyCategories: CATEGORIES, throttlingMethod: 'provided',
                       ...VIEWS[view].lighthouse},
        }, page);
        const {categories, audits} = result.lhr;
        return CATEGORIES.map((id) => {
            const misses = categories[id].auditRefs
                .map((ref) => audits[ref.id])
                .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative' &&
                               a.scoreDisplayMode !== 'manual' && a.scoreDisplayMode !== 'notApplicable')
                .map((a) => `${a.id}: ${a.title}`);
            return {id, score: Math.round(categories[id].score * 100), misses};
        });
    } finally {
        await page.close();
    }
}

// axe-core's violations on `page` as it is now: one line per rule, with the
// elements it names.
async function axeViolations(page) {
    await page.evaluate(axeSource);
    const violations = await page.evaluate(
        (tags) => window.axe.run(document, {runOnly: {type: 'tag', values: tags}})
            .then((r) => r.violations.map((v) => `${v.id} (${v.impact}): ${v.help}; ` +
                                                  v.nodes.map((n) => n.target.join(' ')).join(', '))),
        AXE_TAGS);
    return violations;
}

const server = await serve(folder);
const browser = await launch();
try {
    for (const view of Object.keys(VIEWS)) {
        for (const {id, score, misses} of await lighthouseScores(browser, server.url, view)) {
            check(score === 100, `Lighthouse, ${view}: ${id} ${score}`, misses);
        }

        const page = await browser.newPage();
        await page.setViewport(VIEWS[view].viewport);
        await page.goto(server.url);
        await until(page, "s.box === 'Anflug'");
        const opened = await axeViolations(page);
        check(opened.length === 0, `axe-core, ${view}: no violation with the introduction box open`,
              opened);
        // The game played: the box closed, the picture in play (on a phone
        // the keys on the touch screen show).
        await page.keyboard.press('Enter');
        await until(page, 's.box === null');
        const keysShown = await page.evaluate(() => !document.getElementById('tasten').hidden);
        const playing = await axeViolations(page);
        check(playing.length === 0,
              `axe-core, ${view}: no violation in the game (the keys on the touch screen ${keysShown ? 'shown' : 'hidden'})`,
              playing);
        await page.close();
    }
} finally {
    await browser.close();
    server.stop();
}
console.log(failed ? `${failed} check(s) failed` : 'all checks passed');
process.exit(failed ? 1 : 0);
