#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the numbers the page's script and the web platform pass each other
(page_codes.h, their one home) as a script for the page:

  make_page_codes.py HEADER SCRIPT

SCRIPT defines PageCodes, one object per enum of HEADER with its names and
numbers, e.g. PageCodes.PageEventCode.KeyDown. Fails on an enum it cannot
read, rather than leave a name out."""
import json
import re
import sys

ENUM = re.compile(r"\benum\s+class\s+(\w+)\s*(?::\s*[\w:]+\s*)?\{(.*?)\}\s*;", re.S)
ENUMERATOR = re.compile(r"(\w+)\s*=\s*(-?\d+)")


def codes(text):
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    found = {}
    for enum in ENUM.finditer(text):
        name, body = enum.group(1), enum.group(2)
        values = {}
        for item in body.split(","):
            item = item.strip()
            if not item:
                continue
            m = ENUMERATOR.fullmatch(item)
            if not m:
                raise ValueError("%s: %r is not written `Name = number`" % (name, item))
            values[m.group(1)] = int(m.group(2))
        if not values:
            raise ValueError("%s: no names" % name)
        found[name] = values
    if len(found) != len(re.findall(r"\benum\b", text)):
        raise ValueError("an enum that is not `enum class Name { ... };`")
    if not found:
        raise ValueError("no enum")
    return found


def main(header, script):
    with open(header, encoding="utf-8") as f:
        try:
            found = codes(f.read())
        except ValueError as error:
            sys.exit("%s: %s" % (header, error))
    lines = ["// Made by make_page_codes.py from page_codes.h at build time; not to be edited.",
             "var PageCodes = {"]
    for name, values in found.items():
        lines.append("    %s: %s," % (name, json.dumps(values)))
    lines.append("};")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
