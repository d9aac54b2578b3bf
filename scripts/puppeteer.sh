#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs puppeteer-core (the web page's tests and benchmark), Lighthouse and
# axe-core (its audits) and ESLint (the lint of their JavaScript) into
# tests/web/node_modules, exactly as tests/web/package-lock.json pins them
# (from the npm registry); again only when the lock file has changed since.
# Its ctest callers share the folder under the resource lock "npm".
set -euo pipefail
cd "$(dirname "$0")/../tests/web"
if ! cmp -s package-lock.json node_modules/.package-lock.json.installed 2>/dev/null; then
    npm ci --no-audit --no-fund --loglevel=error
    cp package-lock.json node_modules/.package-lock.json.installed
fi
