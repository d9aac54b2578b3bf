# Weihnachtsflug — the two commands for every newcomer:
#   make run    set everything up and start the game
#   make test   set everything up and run every test
# The build folders are the presets' (CMakePresets.json): build, build-sanitize, build-fuzz,
# build-windows.
BUILD := build
SAN_BUILD := build-sanitize
WIN_BUILD := build-windows

.PHONY: run test build build-sanitize deps deps-test deps-windows clean assets contact-sheet bench \
	bench-window screenshots fuzz soak windows windows-test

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

# Every test, first in the release build, then again with address and
# undefined-behaviour sanitizers (the window tests start their own Xvfb), a
# one-minute run of the game's fuzzer, and the Windows build under Wine.
test: deps-test
	cmake --workflow --preset release
	cmake --workflow --preset sanitize
	scripts/fuzz-game.sh smoke
	$(MAKE) windows-test

# The game for 64-bit Windows: cross-built with mingw-w64 against SDL2, FreeType,
# HarfBuzz and SDL2_ttf that scripts/deps-windows.sh builds from Debian's source
# packages once per machine (into ~/.cache/weihnachtsflug, about 6 minutes),
# packed as $(WIN_BUILD)/weihnachtsflug-<version>-win64.zip.
windows: deps-windows
	prefix=$$(scripts/deps-windows.sh) && WF_DEPS_PREFIX=$$prefix cmake --workflow --preset windows

# The Windows build under Wine in a private Xvfb: the package, the game in a
# real window, its texts against the Linux build's ($(BUILD)/weihnachtsflug,
# where that is built), and the unit tests that run on Windows too.
windows-test: deps-test windows
	cmake --build --preset windows
	ctest --preset windows

# A longer fuzzing campaign: make fuzz MINUTES=30
MINUTES ?= 30
fuzz: deps-test
	scripts/fuzz-game.sh long $(MINUTES)

# Ten minutes of random keys and timer-driven flight in the real window,
# printing the game's resident memory: make soak SOAK_MINUTES=10
SOAK_MINUTES ?= 10
soak: deps-test build
	scripts/soak-window.sh $(BUILD) $(SOAK_MINUTES)

# Redraws the pictures, the icon and the desktop icons into assets/ (they are committed).
assets: build
	./$(BUILD)/tools/draw_assets/draw_assets assets

bench: build
	./$(BUILD)/bench/whole_game_bench
	./$(BUILD)/bench/render_bench

# Figures of the real window under Xvfb: timer intervals, CPU, screen updates (about 4 minutes).
bench-window: deps-test build
	scripts/bench-window.sh $(BUILD)

# The README's pictures of the two phases, taken from the real game under Xvfb.
screenshots: deps-test build
	scripts/screenshots.sh $(BUILD)/weihnachtsflug docs

clean:
	rm -rf $(BUILD) $(SAN_BUILD) build-fuzz $(WIN_BUILD)

# The Debian package, written to build/: weihnachtsflug_<version>_<arch>.deb
.PHONY: package
package: deps-test build
	cd $(BUILD) && cpack

# A PNG contact sheet of every picture, enlarged twice, for looking at them.
contact-sheet: build
	./$(BUILD)/tools/draw_assets/contact_sheet docs/contact-sheet.png
