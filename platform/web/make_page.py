#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Makes the web page of the game from the template, the icon and the script
and WebAssembly module that Emscripten built:

  make_page.py TEMPLATE ICON SCRIPT WASM FOLDER_PAGE SINGLE_PAGE

FOLDER_PAGE loads SCRIPT (which fetches WASM) from beside it, for a static
server, and installs as an app (the lines between <!--app--> and <!--/app-->
in TEMPLATE: its manifest and service worker); SINGLE_PAGE holds all of it
but those lines and opens from disk. Neither loads anything from elsewhere."""
import base64
import os
import re
import sys

APP = re.compile(r"<!--app-->\n(.*?)<!--/app-->\n", re.S)


def inline(text):
    # A script's text must not end the script element early.
    return text.replace("</script", "<\\/script")


def main(template, icon, script, wasm, folder_page, single_page):
    with open(template, encoding="utf-8") as f:
        page = f.read()
    with open(icon, "rb") as f:
        page = page.replace("@ICON@", base64.b64encode(f.read()).decode("ascii"))
    with open(script, encoding="utf-8") as f:
        code = f.read()
    with open(wasm, "rb") as f:
        module = base64.b64encode(f.read()).decode("ascii")

    if not APP.search(page):
        sys.exit("%s: no <!--app--> lines" % template)
    loader = '<script src="%s"></script>' % os.path.basename(script)
    with open(folder_page, "w", encoding="utf-8") as f:
        f.write(APP.sub(r"\1", page).replace("@SCRIPT@", loader))
    page = APP.sub("", page)

    # Emscripten takes the module from Module.wasmBinary instead of fetching it.
    embedded = (
        "<script>var Module = {wasmBinary: Uint8Array.from(atob('%s'), "
        "function (c) { return c.charCodeAt(0); })};</script>\n<script>%s</script>"
        % (module, inline(code))
    )
    with open(single_page, "w", encoding="utf-8") as f:
        f.write(page.replace("@SCRIPT@", embedded))


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    main(*sys.argv[1:])
