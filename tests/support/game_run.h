// SPDX-License-Identifier: MIT
#pragma once
// One run of the real game in a test that drives its windows: a scratch
// folder with the game's working folder, the game's process and output, the
// calendar seconds its deal may be seeded with, and the pictures a failing
// comparison keeps. And the program entry of such a test: CASE GAME
// OUTPUT-DIR, or --list.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop.h"
#include "draw/pixel_buffer.h"

namespace harness {

class GameRun {
  public:
    // `game`: the program given as GAME; `pictures`: where failing
    // comparisons keep theirs, named after the case `name`.
    GameRun(std::string name, std::string game, std::string pictures);
    virtual ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    std::unique_ptr<Process> game;
    // The calendar seconds the game may have seeded its deal with: from its
    // start (set by launch) until its window showed (set by the test).
    std::int64_t seededFrom = 0;
    std::int64_t seededTo = 0;

    const std::string& gamePath() const { return game_; }
    const std::filesystem::path& work() const { return work_; }
    std::filesystem::path cwd() const { return work_ / "cwd"; }
    std::filesystem::path symbolFile() const;
    std::string gameOutput() const { return game ? game->output() : std::string(); }

    // Starts `command` as the game, in `directory`, its output in the
    // scratch folder.
    void launch(const std::vector<std::string>& command, const std::filesystem::path& directory,
                const std::vector<std::string>& environment = {});

    // Waits for the game to end: exit code 0 and no sanitizer report.
    void expectExitZero(double seconds);
    // Waits for `path` to hold `bytes` bytes (any, if not given).
    void waitForFile(const std::filesystem::path& path, std::optional<std::uintmax_t> bytes,
                     double seconds, const std::string& what);
    // The seed of the game's deal, from what F3 wrote.
    std::int64_t seedFromExport(const std::string& bytes) const;
    // What F3 wrote (read from `file`) is the deal the game made from the
    // second it started: 32 lines ended by CR LF, the 32 symbols, each once;
    // and, when the game's folder is its own, nothing else was left there.
    void expectDeal(const std::filesystem::path& file, bool alone = true) const;
    // `file` is alone in its folder (no half-written copy beside it).
    static void expectOnly(const std::filesystem::path& file);

    // Keeps the actual, the expected and a difference picture of `what`;
    // returns the sentence that names them.
    std::string keep(const std::string& what, const draw::PixelBuffer& actual,
                     const draw::PixelBuffer& expected, const std::vector<draw::Rect>& ignore = {});

  private:
    std::string name_;
    std::string game_;
    std::string pictures_;
    std::filesystem::path work_;
    int kept_ = 0;
};

// A busy machine, as a player's may be: a loop on every core beside the
// game, for as long as this lives.
class BusyMachine {
  public:
    BusyMachine();
    ~BusyMachine();
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

  private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> loops_;
};

// A case of a window test: the desktops it holds on and how ctest runs it
// (`on`, as --list prints it after the case's name), and what it does.
// The desktops: bare (an X server alone), openbox (with a window manager),
// wine (the Windows game under Wine), weston (Wayland) and none (no display
// at all). How it runs: "serial" (alone on the machine), "timeout=S",
// "env=VAR=VALUE", "game=NAME" (cmake/WindowCases.cmake registers them).
template <class Test>
struct Scenario {
    std::string on;
    std::function<void(Test&)> run;
};
template <class Test>
using Scenarios = std::map<std::string, Scenario<Test>>;

// The program entry: runs the case named on the command line with a `Test`
// made from (CASE, GAME, OUTPUT-DIR); on a failure prints it, the game's
// state and output, and `where(test)` (the display it ran on).
template <class Test>
int runCase(int argc, char** argv, const Scenarios<Test>& cases,
            const std::function<std::string(Test*)>& where) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const auto& [name, scenario] : cases)
            std::printf("%s %s\n", name.c_str(), scenario.on.c_str());
        return 0;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CASE GAME OUTPUT-DIR | --list\n", argv[0]);
        return 2;
    }
    const std::string name = argv[1];
    const auto found = cases.find(name);
    if (found == cases.end()) {
        std::fprintf(stderr, "unknown case %s\n", name.c_str());
        return 2;
    }
    std::unique_ptr<Test> test;
    try {
        test = std::make_unique<Test>(name, argv[2], argv[3]);
        found->second.run(*test);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "FAIL (%s): %s\n", name.c_str(), failure.what());
        if (test && test->game) {
            std::fprintf(stderr, "  the game: %s\n", test->game->state().c_str());
            std::istringstream out(test->gameOutput());
            for (std::string line; std::getline(out, line);)
                std::fprintf(stderr, "  game: %s\n", line.c_str());
        }
        std::fprintf(stderr, "  %s\n", where(test.get()).c_str());
        return 1;
    }
    std::printf("ok (%s)\n", name.c_str());
    return 0;
}

}  // namespace harness
