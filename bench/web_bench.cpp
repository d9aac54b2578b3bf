// SPDX-License-Identifier: MIT
// Times the game's timers in the web page, on the page's event loop in the
// browser: the intervals between the ticks of each timer while all three run.
// Driven from outside by tests/web/bench.mjs, which opens the page in
// Chromium, closes the introduction box and presses Space and Left.
//
// Between the handlers and the loop sits a recorder. So that all three
// timers can run for as long as the measurement lasts without the flight
// ending, it holds the plane on the runway's centre line: before each tick it
// puts the plane back to altitude 100, planeX 0 (on the track), and the tick
// then moves it one pixel, places and repaints the sprite and checks the
// track as in play. When the time is up it hands the figures to the page
// (Module.benchResult, JSON).
//
// The page address's `measure` parameter gives the seconds (default 60).
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/form.h"
#include "core/ports.h"
#include "game/game.h"

EM_JS(double, wf_bench_seconds, (), {
    var s = Number(new URLSearchParams(location.search).get('measure'));
    return s > 0 ? s : 60;
});

EM_JS(void, wf_bench_result, (const char* json),
      { Module.benchResult = JSON.parse(UTF8ToString(json)); });

namespace {

double nowMs() {
    return emscripten_get_now();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const double rank = p / 100.0 * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(rank));
    const auto hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (rank - static_cast<double>(lo));
}

class Recorder final : public core::FormHandlers {
  public:
    Recorder(core::Form& form, core::Platform& platform, double seconds)
        : game_(form, platform), measureMs_(seconds * 1000) {}

    void FormCreate() override { game_.FormCreate(); }
    void FormKeyDown(std::uint16_t key) override { game_.FormKeyDown(key); }
    void Timer1Timer() override { tick(0); }
    void Timer2Timer() override { tick(1); }
    void Timer3Timer() override { tick(2); }
    void FormClose() override { game_.FormClose(); }

    void pausing() { ++pauses_; }

  private:
    void tick(int timer) {
        const double start = nowMs();
        core::Form& form = game_.Form1;
        if (!running_ && form.Timer1().enabled && form.Timer2().enabled && form.Timer3().enabled) {
            running_ = true;
            runStart_ = start;
        }
        if (running_ && !reported_) {
            if (start - runStart_ >= measureMs_) {
                report(start);
            } else {
                ticks_[static_cast<std::size_t>(timer)].push_back(start);
            }
        }
        game_.state.altitude = 100;
        game_.state.planeX = 0;
        switch (timer) {
            case 0:
                game_.Timer1Timer();
                break;
            case 1:
                game_.Timer2Timer();
                break;
            default:
                game_.Timer3Timer();
                break;
        }
    }

    void report(double end) {
        reported_ = true;
        std::string json = "{\"seconds\":" + std::to_string((end - runStart_) / 1000) +
                           ",\"pauses\":" + std::to_string(pauses_) + ",\"timers\":[";
        for (std::size_t t = 0; t < 3; ++t) {
            std::vector<double> intervals, errors;
            for (std::size_t k = 1; k < ticks_[t].size(); ++k) {
                const double d = ticks_[t][k] - ticks_[t][k - 1];
                intervals.push_back(d);
                errors.push_back(std::abs(d - core::kTimerMs[t]));
            }
            char line[256];
            std::snprintf(line, sizeof line,
                          "%s{\"nominal\":%d,\"ticks\":%zu,\"median\":%.3f,\"p1\":%.3f,"
                          "\"p99\":%.3f,\"p99err\":%.3f,\"maxerr\":%.3f}",
                          t ? "," : "", core::kTimerMs[t], ticks_[t].size(),
                          percentile(intervals, 50), percentile(intervals, 1),
                          percentile(intervals, 99), percentile(errors, 99),
                          percentile(errors, 100));
            json += line;
        }
        json += "]}";
        wf_bench_result(json.c_str());
    }

    game::Game game_;
    double measureMs_;
    bool running_ = false;
    bool reported_ = false;
    double runStart_ = 0;
    int pauses_ = 0;
    std::array<std::vector<double>, 3> ticks_;
};

}  // namespace

int main() {
    Recorder* recorder = nullptr;
    core::ProgramHooks hooks;
    hooks.pausing = [&](int) {
        if (recorder) recorder->pausing();
    };
    const double seconds = wf_bench_seconds();
    return core::runProgram(
        [&](core::Form& form, core::Platform& platform) {
            auto made = std::make_unique<Recorder>(form, platform, seconds);
            recorder = made.get();
            return std::unique_ptr<core::FormHandlers>(std::move(made));
        },
        hooks);
}
