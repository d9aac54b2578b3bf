#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The sources as the project keeps them: every C++ file clang-formatted, every
# shell script clean for shellcheck (warnings and errors; its notes on style
# are left to the author), the page's JavaScript and the tests that drive it
# clean for ESLint's recommended rules (tests/web/eslint.config.js; ESLint
# comes with the page tests' npm packages), every Python script clean for
# pyflakes. Reads the files git tracks.
# Usage: tests/lint/lint.sh clang-format|shellcheck|eslint|pyflakes SOURCE-DIR
set -euo pipefail
cd "${2:?the source folder}"
case "${1:-}" in
    clang-format)
        mapfile -t files < <(git ls-files '*.cpp' '*.h')
        clang-format --dry-run -Werror "${files[@]}"
        echo "${#files[@]} C++ files formatted"
        ;;
    shellcheck)
        mapfile -t files < <(git ls-files '*.sh' .ci/run)
        shellcheck -x --severity=warning "${files[@]}"
        echo "${#files[@]} shell scripts clean"
        ;;
    eslint)
        scripts/puppeteer.sh >/dev/null
        mapfile -t files < <(git ls-files '*.js' '*.mjs')
        tests/web/node_modules/.bin/eslint --config tests/web/eslint.config.js "${files[@]}"
        echo "${#files[@]} JavaScript files clean"
        ;;
    pyflakes)
        mapfile -t files < <(git ls-files '*.py')
        pyflakes3 "${files[@]}"
        echo "${#files[@]} Python files clean"
        ;;
    *)
        echo "usage: $0 clang-format|shellcheck|eslint|pyflakes SOURCE-DIR" >&2
        exit 2
        ;;
esac
