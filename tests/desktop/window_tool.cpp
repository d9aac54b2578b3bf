// SPDX-License-Identifier: MIT
// The harness's waits and looks for the scripts that measure or show the real
// game (scripts/bench-window.sh, scripts/soak-window.sh,
// scripts/screenshots.sh), run inside their private X server:
//
//   window_tool open [wayland]    waits for the introduction box, closes it
//                                 with Enter and waits for the start scene;
//                                 prints the game window's X id (on X11)
//   window_tool climb [wayland]   the space bar, then waits for the plane to
//                                 climb the runway
//   window_tool shots GAME DIR    plays GAME and keeps DIR/approach.png (the
//                                 plane 110 pixels up the runway) and
//                                 DIR/pairs.png (the third pair of the help
//                                 replay on the tree)
//   window_tool soak GAME MINUTES random keys, about ten a second, the boxes
//                                 closed as they come; prints the game's
//                                 resident memory every minute
//   window_tool type FILE         types the keys FILE names (keysym names, a
//                                 line each) as a keyboard sends them, 10 ms
//                                 apart (scripts/bench-keys.sh)
//
// With "wayland" the game runs on SDL's Wayland driver under
// scripts/with-weston.sh, and its window is found by what it shows.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "../render/png.h"
#include "../support/desktop.h"
#include "../support/frames.h"
#include "../support/game_run.h"
#include "../support/weston.h"
#include "core/form.h"
#include "core/texts.h"

namespace {

using draw::PixelBuffer;
using draw::Rect;
using harness::Failure;
using harness::Seen;
namespace texts = core::texts;
namespace fs = std::filesystem;

const std::string kMain(texts::kWindowCaption);
const std::string kBox(texts::kBoxCaption);
const std::string kErrorBox(texts::kProgramName);
constexpr int kWidth = core::Form::kWidth;
constexpr int kHeight = core::Form::kHeight;

PixelBuffer startScene() {
    return harness::Painter(kWidth, kHeight).paint(harness::Play().now());
}

// The game's window on the X server, or its client area on Weston's output.
class GameWindow {
  public:
    explicit GameWindow(bool wayland) {
        if (wayland) weston_ = std::make_unique<harness::Weston>(desk);
    }

    harness::Desktop desk;

    // The introduction box, closed with Enter; then the start scene.
    void open(harness::Process* game = nullptr) {
        const PixelBuffer start = startScene();
        if (weston_) {
            const PixelBuffer face =
                harness::boxPicture(texts::kIntroduction, false, weston_->logicalWidth()).face;
            harness::waitFor(
                "the introduction box", 10,
                [&]() -> Seen { return weston_->find(face) ? harness::fine() : "not yet"; }, game);
            desk.tap("Return");
            findStart(start, game);
            return;
        }
        desk.waitForWindow(kBox, 10, game);
        desk.tap("Return");
        window_ = desk.waitForWindow(kMain, 10, game);
        desk.pointerOver(window_);
        harness::waitFor(
            "the start scene", 10,
            [&]() -> Seen {
                const harness::Difference d = harness::differ(look(), start);
                if (d.pixels == 0) return harness::fine();
                return d.describe();
            },
            game);
    }

    // The window already showing the start scene.
    void findStart(const PixelBuffer& start, harness::Process* game = nullptr) {
        if (weston_) {
            harness::waitFor(
                "the start scene", 10,
                [&]() -> Seen {
                    const auto at = weston_->find(start);
                    if (!at) return "not yet";
                    client_ = *at;
                    return harness::fine();
                },
                game);
            return;
        }
        window_ = desk.waitForWindow(kMain, 10, game);
    }

    Window window() const { return window_; }
    std::vector<Rect> pointer() const {
        return weston_ ? weston_->pointerOn(client_) : std::vector<Rect>{};
    }
    PixelBuffer look() { return weston_ ? weston_->lookAt(client_) : desk.lookAt(window_); }

    // Waits until the window shows a frame that `wanted` accepts.
    std::size_t waitForFrame(const harness::Frames& frames, const std::string& what, double seconds,
                             const std::function<bool(std::size_t)>& wanted,
                             harness::Process* game = nullptr) {
        std::size_t found = 0;
        harness::waitFor(
            what, seconds,
            [&]() -> Seen {
                const auto i = frames.find(look());
                if (!i) return "none of the frames";
                found = *i;
                return wanted(*i) ? harness::fine() : frames.name(*i);
            },
            game);
        return found;
    }

    // The space bar, then the plane `pixels` up the runway.
    void climb(int pixels, harness::Process* game = nullptr) {
        const harness::Climb climb = harness::climbFrames(kWidth, kHeight, pointer());
        desk.tap("space");
        waitForFrame(
            climb.frames, "the plane " + std::to_string(pixels) + " pixels up the runway", 10,
            [&](std::size_t i) { return climb.altitudes[i] >= climb.altitudes.front() + pixels; },
            game);
    }

  private:
    std::unique_ptr<harness::Weston> weston_;
    Window window_ = 0;
    Rect client_;
};

void save(const PixelBuffer& picture, const fs::path& file) {
    if (!render_test::writePng(picture, file.string())) {
        throw Failure("cannot write " + file.string());
    }
    std::printf("wrote %s\n", file.c_str());
}

void shots(const std::string& program, const fs::path& out) {
    harness::GameRun run("shots", program, out.string());
    GameWindow window(false);
    run.launch({program}, run.cwd());
    harness::Process& game = *run.game;
    window.open(&game);
    run.seededTo = std::time(nullptr);
    // The approach: the climb up the runway, the plane 110 pixels up.
    window.climb(110, &game);
    save(window.look(), out / "approach.png");
    // Steering left leaves the track: every tick is an error with its pause
    // until the fifteenth ends the flight and the landing box opens.
    window.desk.tap("Left");
    window.desk.waitForWindow(kBox, 60, &game);
    window.desk.tap("Return");
    window.desk.waitForGone(kBox, 10, &game);
    // The help replay shows pair after pair on the tree, 1.5 s each.
    const harness::Frames replay =
        harness::replayFrames(kWidth, kHeight, run.seededFrom - 1, run.seededTo + 1);
    window.desk.tap("F2");
    window.waitForFrame(
        replay, "the third pair of the help replay", 20,
        [&](std::size_t i) { return replay.name(i).rfind("pair 3 ", 0) == 0; }, &game);
    save(window.look(), out / "pairs.png");
    window.desk.requestClose(window.window());
    game.waitForExit(60);
}

long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

// One random key, weighted: arrows 40 %, symbol keys 45 %, space 5 %, x (no
// symbol) 5 %, F3 4.8 %, and rarely F2 (0.15 %) and F9 (0.05 %): each help
// replay holds the game for 24 s or more while the keys wait.
std::string randomKey(std::mt19937& random) {
    static const char* const arrows[] = {"Left", "Right", "Up", "Down"};
    static const std::string symbols = "123456789abcdefghijklmnopqrstuvw";
    const unsigned r = random() % 2000;
    if (r < 800) return arrows[random() % 4];
    if (r < 1700) return std::string(1, symbols[random() % symbols.size()]);
    if (r < 1800) return "space";
    if (r < 1900) return "x";
    if (r < 1996) return "F3";
    if (r < 1999) return "F2";
    return "F9";
}

int soak(const std::string& program, int minutes) {
    harness::GameRun run("soak", program, fs::temp_directory_path().string());
    GameWindow window(false);
    run.launch({program}, run.cwd());
    harness::Process& game = *run.game;
    window.open(&game);
    window.desk.tap("space");
    const char* seed = std::getenv("WF_SOAK_SEED");
    std::mt19937 random(seed != nullptr ? std::atoi(seed) : 1);
    const long first = residentKb(game.pid());
    std::printf("minute 0: VmRSS %ld kB\n", first);
    std::fflush(stdout);
    long keys = 0, boxes = 0;
    const long long start = harness::nowMs();
    long long nextReport = 60000;
    while (harness::nowMs() - start < minutes * 60000LL) {
        if (!game.running()) throw Failure("the game ended during the soak: " + game.state());
        // The landing box and the error box take Enter.
        if (window.desk.find(kBox) || window.desk.find(kErrorBox)) {
            window.desk.tap("Return");
            ++boxes;
            harness::waitFor(
                "the box to close after Enter", 10,
                [&]() -> Seen {
                    if (!window.desk.find(kBox) && !window.desk.find(kErrorBox)) {
                        return harness::fine();
                    }
                    return "a box is open";
                },
                &game);
            continue;
        }
        for (int i = 0; i < 5; ++i) {
            window.desk.tap(randomKey(random));
            std::this_thread::sleep_for(harness::Ms(40));
        }
        keys += 5;
        // The pace: about ten keys a second, not a wait for a state.
        std::this_thread::sleep_for(harness::Ms(300));
        if (harness::nowMs() - start >= nextReport) {
            std::printf("minute %lld: VmRSS %ld kB, %ld keys, %ld boxes\n", nextReport / 60000,
                        residentKb(game.pid()), keys, boxes);
            std::fflush(stdout);
            nextReport += 60000;
        }
    }
    const long last = residentKb(game.pid());
    std::printf("first VmRSS %ld kB, last %ld kB (%ld kB), %ld keys in %d min\n", first, last,
                last - first, keys, minutes);
    window.desk.requestClose(window.window());
    const int rc = game.waitForExit(60);
    std::printf("exit code after closing: %d\n", rc);
    return rc == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc >= 2 ? argv[1] : "";
    const bool wayland = argc == 3 && std::string(argv[2]) == "wayland";
    try {
        if (command == "open" && (argc == 2 || wayland)) {
            GameWindow window(wayland);
            window.open();
            if (!wayland) std::printf("%lu\n", window.window());
            return 0;
        }
        if (command == "climb" && (argc == 2 || wayland)) {
            GameWindow window(wayland);
            window.findStart(startScene());
            window.climb(1);
            return 0;
        }
        if (command == "shots" && argc == 4) {
            shots(argv[2], argv[3]);
            return 0;
        }
        if (command == "soak" && argc == 4) return soak(argv[2], std::atoi(argv[3]));
        if (command == "type" && argc == 3) {
            std::ifstream in(argv[2]);
            harness::Desktop desk;
            for (std::string key; std::getline(in, key);) {
                if (key.empty()) continue;
                desk.tap(key);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return 0;
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "window_tool %s: %s\n", command.c_str(), failure.what());
        return 1;
    }
    std::fprintf(
        stderr,
        "usage: %s open [wayland] | climb [wayland] | shots GAME DIR | soak GAME MINUTES | type "
        "FILE\n",
        argv[0]);
    return 2;
}
