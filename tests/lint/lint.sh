#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The sources as the project keeps them: every C++ file clang-formatted, every
# shell script clean for shellcheck (warnings and errors; its notes on style
# are left to the author). Reads the files git tracks.
# Usage: tests/lint/lint.sh clang-format|shellcheck SOURCE-DIR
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
    *)
        echo "usage: $0 clang-format|shellcheck SOURCE-DIR" >&2
        exit 2
        ;;
esac
