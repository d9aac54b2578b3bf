# SPDX-License-Identifier: MIT
# Weihnachtsflug — the two commands for every newcomer:
#   make run    set everything up and start the game
#   make test   set everything up and run every test
# The build folders are the presets' (CMakePresets.json): build, build-sanitize, build-fuzz,
# build-windows.
BUILD := build
SAN_BUILD := build-sanitize
WIN_BUILD := build-windows

.PHONY: run test test-release test-sanitize test-windows built-release build build-sanitize deps deps-test deps-windows clean assets contact-sheet bench \
	bench-window bench-window-wayland bench-keys repeat-tests screenshots fuzz soak windows windows-test
.PHONY: web serve-web test-web bench-web screenshot-web

# Builds the game alone, then starts it.
run: deps
	cmake --preset release >/dev/null
	cmake --build --preset game
	./$(BUILD)/weihnachtsflug

deps:
	@scripts/install-deps.sh run

deps-test:
	@scripts/install-deps.sh test

deps-windows:
	@scripts/install-deps.sh windows

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release

build-sanitize: deps-test
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize

# Every test through ctest, in three lanes side by side, each lane's output
# shown whole when it ends:
# - test-release: the release build, with the lint, a one-minute run of the
#   game's fuzzer, the package and the web page in Chromium, Firefox, WebKit
#   and on an emulated phone;
# - test-sanitize: the build with address and undefined-behaviour sanitizers,
#   with the unit tests and the game in real windows (the window tests start
#   their own Xvfb, bare and under openbox, and Weston). They run once, here:
#   the same code as the release build's, with its memory checked too; but
#   their serial cases, which make the machine busy on purpose (labels
#   window-stress and wayland-stress), run in test-release, so that the two
#   lanes end about together;
# - test-windows: the Windows build under Wine.
# One area alone: ctest --preset sanitize -L window, or against the release
# build ctest --test-dir build -L window (labels: unit, lint, window, wayland,
# web, fuzz, package, deps; chromium, firefox, webkit and phone for the page
# alone; wine in the windows preset).
test: deps-test
	$(MAKE) --no-print-directory -j3 --output-sync=target test-release test-sanitize test-windows

built-release: deps-test
	cmake --preset release >/dev/null
	cmake --build --preset release

test-release: built-release
	ctest --preset release

test-sanitize: deps-test
	cmake --workflow --preset sanitize

test-windows: built-release windows
	cmake --build --preset windows
	ctest --preset windows

# The game for 64-bit Windows: cross-built with mingw-w64 against SDL2, which
# scripts/deps-windows.sh builds from Debian's source package once per machine
# (into ~/.cache/weihnachtsflug, a few minutes), packed as
# $(WIN_BUILD)/weihnachtsflug-<version>-win64.zip and as the installer
# $(WIN_BUILD)/weihnachtsflug-<version>-setup.exe (NSIS).
windows: deps-windows
	prefix=$$(scripts/deps-windows.sh) && WF_DEPS_PREFIX=$$prefix cmake --workflow --preset windows

# The Windows build under Wine in a private Xvfb: the package, the game in a
# real window, driven by the native build's window test
# ($(BUILD)/tests/desktop/window_test) with the native renderer's pictures,
# and the unit tests that run on Windows too.
windows-test: deps-test windows
	cmake --preset release >/dev/null
	cmake --build --preset release --target window_test
	cmake --build --preset windows
	ctest --preset windows

# The web page: build-web/web/ for any static server, build-web/weihnachtsflug.html
# to open from disk. It is the game's own code alone: no library to build.
web:
	@scripts/install-deps.sh web
	scripts/configure-web.sh
	cmake --build --preset web
	@echo "The page: build-web/web/ (for a static server), build-web/weihnachtsflug.html (one file)"

# Serves the page on this machine: make serve-web PORT=8000
PORT ?= 8000
serve-web: web
	@echo "The game in the browser: http://127.0.0.1:$(PORT)/"
	python3 -m http.server $(PORT) --bind 127.0.0.1 --directory build-web/web

# The web page's tests alone, in the three engines and on an emulated phone
# (they are part of make test).
test-web: deps-test
	cmake --preset release >/dev/null
	cmake --build --preset release --target web_reference
	ctest --preset release -L web

# The README's picture of the web page, from headless Chromium.
screenshot-web: deps-test web
	scripts/puppeteer.sh
	node tests/web/screenshot.mjs build-web/web docs/web.png

# Figures of the web page in headless Chromium: download size, time to the
# first box, idle CPU, tick intervals over a minute of flight (about 2 minutes).
bench-web: deps-test
	scripts/bench-web.sh

# The lanes of make test again and again, with load beside them, and a table
# of the cases that failed: make repeat-tests ROUNDS=5 LANES=sanitize,windows
# (scripts/repeat-tests.sh says more; not part of make test).
ROUNDS ?= 5
LANES ?= release,sanitize,windows
repeat-tests: deps-test
	scripts/repeat-tests.sh -n $(ROUNDS) -l $(LANES)

# A longer fuzzing campaign: make fuzz MINUTES=30
MINUTES ?= 30
fuzz: deps-test
	scripts/fuzz-game.sh long $(MINUTES)

# Ten minutes of random keys and timer-driven flight in the real window,
# printing the game's resident memory: make soak SOAK_MINUTES=10
SOAK_MINUTES ?= 10
soak: deps-test build
	scripts/soak-window.sh $(BUILD) $(SOAK_MINUTES)

# Redraws the pictures, the icon, the desktop icons and the glyphs of the text
# into assets/ (they are committed).
assets: build
	./$(BUILD)/tools/draw_assets/draw_assets assets
	./$(BUILD)/tools/draw_glyphs/draw_glyphs assets/glyphs.bin

bench: build
	./$(BUILD)/bench/whole_game_bench
	./$(BUILD)/bench/render_bench

# Figures of the real window under Xvfb: timer intervals, CPU, screen updates (about 4 minutes).
bench-window: deps-test build
	scripts/bench-window.sh $(BUILD)

# The same figures on SDL's Wayland driver, under Weston nested in Xvfb.
bench-window-wayland: deps-test build
	scripts/bench-window.sh $(BUILD) wayland

# Keys lost on the German layout: 1,000 random keys, its dead keys, Compose
# and AltGr among them, typed into the SDL platform's window on X11 and under
# Weston (about a minute); WF_INPUT_METHOD=ibus or fcitx5 with that daemon.
bench-keys: deps-test build
	scripts/bench-keys.sh $(BUILD)

# The README's pictures of the two phases, taken from the real game under Xvfb.
screenshots: deps-test build
	scripts/screenshots.sh $(BUILD) docs

clean:
	rm -rf $(BUILD) $(SAN_BUILD) build-fuzz $(WIN_BUILD) build-web build-dist dist

# Every artifact of a release into dist/, the same bytes on every build of a
# commit: the Debian package, the Windows zip and installer, the web page's
# folder as a zip and as one file, SHA256SUMS. Builds in build-dist/.
.PHONY: release release-check
release:
	scripts/release.sh dist

# Builds the release twice, in two copies of the tree at different times, and
# compares every artifact; diffoscope shows where two differ (about 15 minutes).
release-check:
	scripts/release-check.sh

# The Debian package, written to build/: weihnachtsflug_<version>_<arch>.deb
.PHONY: package
package: deps-test build
	cd $(BUILD) && cpack

# A PNG contact sheet of every picture, enlarged twice, for looking at them.
contact-sheet: build
	./$(BUILD)/tools/draw_assets/contact_sheet docs/contact-sheet.png
