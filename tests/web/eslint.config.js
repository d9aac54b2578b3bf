// SPDX-License-Identifier: MIT
// ESLint's recommended rules for the page's own script and the tests that
// drive it (tests/lint/lint.sh eslint).
import js from "@eslint/js";
import globals from "globals";

// What Emscripten's runtime puts beside the page's script.
const emscripten = {
    Module: "writable",
    HEAPU8: "readonly",
    HEAP32: "readonly",
    stringToUTF8: "readonly",
};

// What the build puts ahead of it: the numbers it shares with the game
// (page_codes.js, from platform/web/page_codes.h).
const build = {
    PageCodes: "readonly",
};

export default [
    js.configs.recommended,
    {
        // The page's script runs in the browser, beside the game's module.
        files: ["platform/web/page.js"],
        languageOptions: {
            ecmaVersion: 2022,
            sourceType: "script",
            globals: {...globals.browser, ...emscripten, ...build},
        },
    },
    {
        // The tests and tools run in node, and hand functions to the browser.
        files: ["tests/web/*.mjs"],
        languageOptions: {
            ecmaVersion: 2022,
            sourceType: "module",
            globals: {...globals.node, ...globals.browser, Module: "readonly"},
        },
    },
];
