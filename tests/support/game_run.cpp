// SPDX-License-Identifier: MIT
#include "game_run.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <iterator>

#include "core/keys.h"
#include "core/texts.h"
#include "frames.h"

namespace harness {

namespace fs = std::filesystem;

GameRun::GameRun(std::string name, std::string game, std::string pictures)
    : name_(std::move(name)), game_(std::move(game)), pictures_(std::move(pictures)) {
    // mkdtemp fills in the six X characters of the array itself, so `pattern` then names the new
    // scratch folder. A failure throws before any folder or process exists.
    char pattern[] = "/tmp/wf-run.XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw Failure("no scratch folder");
    work_ = pattern;
    fs::create_directories(cwd());
    fs::create_directories(pictures_);
}

GameRun::~GameRun() {
    // The game's process is released before the scratch folder that holds its output and working
    // folder is removed. Errors from the removal are ignored, so the destructor does not throw.
    game.reset();
    std::error_code ignored;
    fs::remove_all(work_, ignored);
}

fs::path GameRun::symbolFile() const {
    return cwd() / std::string(core::texts::kSymbolFile);
}

void GameRun::launch(const std::vector<std::string>& command, const fs::path& directory,
                     const std::vector<std::string>& environment) {
    // Read just before the process starts, so the game cannot have seeded its deal with an earlier
    // second.
    seededFrom = std::time(nullptr);
    game = std::make_unique<Process>(command, directory.string(), (work_ / "out").string(),
                                     environment);
}

void GameRun::expectExitZero(double seconds) {
    const int rc = game->waitForExit(seconds);
    if (rc != 0) throw Failure("exit code " + std::to_string(rc));
    // A zero exit code is not enough: the output is also searched for sanitizer report text.
    const std::string out = game->output();
    if (out.find("Sanitizer") != std::string::npos ||
        out.find("runtime error") != std::string::npos) {
        throw Failure("a sanitizer report");
    }
}

void GameRun::waitForFile(const fs::path& path, std::optional<std::uintmax_t> bytes, double seconds,
                          const std::string& what) {
    waitFor(
        what, seconds,
        [&]() -> Seen {
            std::error_code error;
            const std::uintmax_t size = fs::file_size(path, error);
            if (error) return "there is no file " + path.string();
            // With `bytes` given, only that exact size passes; without it, any file that is not
            // empty passes. A file that exists but is still empty keeps the wait going.
            if (bytes ? size == *bytes : size > 0) return fine();
            return path.string() + " holds " + std::to_string(size) + " bytes";
        },
        game.get());
}

std::int64_t GameRun::seedFromExport(const std::string& bytes) const {
    // The search spans one second beyond each end. For example, seededFrom 100 and seededTo 102
    // try the seeds 99 to 103.
    const auto seed = seedOf(bytes, seededFrom - 1, seededTo + 1);
    if (!seed) {
        throw Failure("string.txt holds no deal of the seconds " + std::to_string(seededFrom) +
                      " to " + std::to_string(seededTo) + " (from the game's start to its window)");
    }
    return *seed;
}

void GameRun::expectDeal(const fs::path& file, bool alone) const {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string symbols;
    // Each line is three bytes: a symbol, then CR LF. A remainder shorter than three bytes is
    // skipped here and caught by the size check below.
    for (std::size_t at = 0; at + 3 <= bytes.size(); at += 3) {
        if (bytes.compare(at + 1, 2, "\r\n") != 0) {
            throw Failure("line " + std::to_string(at / 3 + 1) + " is not ended by CR LF");
        }
        symbols += bytes[at];
    }
    // Sorting makes the comparison ignore order. A repeated symbol then leaves another one
    // missing, so the string cannot match.
    std::sort(symbols.begin(), symbols.end());
    if (bytes.size() != 96 || symbols != "123456789ABCDEFGHIJKLMNOPQRSTUVW")
        throw Failure("not the 32 symbols");
    // The deal is rebuilt headless from the found seed, and F3's bytes from it must match the file
    // byte for byte.
    Play play(seedFromExport(bytes));
    play.press(core::vk::F3);
    if (bytes != play.symbolFile()) throw Failure(file.string() + " is not the deal");
    if (alone) expectOnly(file);
}

void GameRun::expectOnly(const fs::path& file) {
    std::string others;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        if (entry.path().filename() != file.filename())
            others += " " + entry.path().filename().string();
    }
    if (!others.empty()) throw Failure("beside " + file.string() + ":" + others);
}

std::string GameRun::keep(const std::string& what, const draw::PixelBuffer& actual,
                          const draw::PixelBuffer& expected,
                          const std::vector<draw::Rect>& ignore) {
    // The counter keeps each comparison's files apart within a run. Characters other than letters,
    // digits and '-' become '_'; for example, "climb 3" gives "case-1-climb_3".
    std::string file = name_ + "-" + std::to_string(++kept_) + "-" + what;
    std::replace_if(
        file.begin(), file.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-'; }, '_');
    return keepPictures(pictures_, file, actual, expected, ignore);
}

BusyMachine::BusyMachine() {
    // hardware_concurrency may return 0, so at least one loop runs.
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i) {
        loops_.emplace_back([this] {
            // Making the counter volatile keeps the increments in the loop, so each thread keeps
            // its core busy.
            volatile std::uint64_t spin = 0;
            while (!stop_.load(std::memory_order_relaxed)) spin = spin + 1;
        });
    }
}

BusyMachine::~BusyMachine() {
    // All loops see the flag and end before they are joined.
    stop_ = true;
    for (std::thread& loop : loops_) loop.join();
}

}  // namespace harness
