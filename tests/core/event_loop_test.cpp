// SPDX-License-Identifier: MIT
// The event loop's order and timing, on the virtual clock.
#include "core/event_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/keys.h"
#include "platform/virtual/virtual_platform.h"

namespace {

using namespace std::chrono_literals;
namespace vk = core::vk;
using core::Time;

// duration_cast truncates, so a time of 36.9 ms is logged as 36; every expected time below is in
// whole milliseconds on the virtual clock.
std::int64_t msOf(Time t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t).count();
}

// Handlers that record what ran and when, and can be told to take time or fail.
class Recorder : public core::FormHandlers {
  public:
    // Holds a reference only, so the platform must outlive the recorder; the fixture declares the
    // platform first for this reason.
    explicit Recorder(platform::virt::VirtualPlatform& platform) : platform_(platform) {}

    core::Task FormCreate() override { return note("create"); }
    core::Task FormKeyDown(std::uint16_t key) override { return note("key" + std::to_string(key)); }
    core::Task Timer1Timer() override { return note("T1"); }
    core::Task Timer2Timer() override { return note("T2"); }
    core::Task Timer3Timer() override { return note("T3"); }
    // The close handler returns no task, so it logs at once and never looks up a pause.
    void FormClose() override { noteNow("close"); }

    // Each entry is the virtual-clock millisecond at which a handler began and that handler's
    // name, in the order the handlers ran.
    std::vector<std::pair<std::int64_t, std::string>> log;
    // Runs inside the handler of that name, the next time it runs.
    std::map<std::string, std::function<void()>> effects;
    // The handler of that name pauses this many milliseconds, the next time it runs.
    std::map<std::string, int> pauses;

    // Filters the log by exact name, so "key3" would not match "key32".
    std::vector<std::int64_t> times(const std::string& what) const {
        std::vector<std::int64_t> t;
        for (const auto& [at, name] : log) {
            if (name == what) t.push_back(at);
        }
        return t;
    }

  private:
    void noteNow(const std::string& what) {
        log.emplace_back(msOf(platform_.now()), what);
        if (auto it = effects.find(what); it != effects.end()) {
            // The effect is moved out and erased before it runs, so it fires only once and may
            // register a new effect under the same name without that entry being erased.
            auto effect = std::move(it->second);
            effects.erase(it);
            effect();
        }
    }
    core::Task note(std::string what) {
        const auto it = pauses.find(what);
        // The pause is consumed before noteNow runs that name's effect, so an effect that sets a
        // pause for its own handler delays the next run, not this one; the third test relies on
        // this order.
        const int milliseconds = it == pauses.end() ? 0 : it->second;
        if (it != pauses.end()) pauses.erase(it);
        noteNow(what);
        // The time is logged before the pause, so a paused handler's entry shows when it started;
        // the loop's clock moves on by the pause while the coroutine is suspended.
        if (milliseconds > 0) co_await core::pause(milliseconds);
    }
    platform::virt::VirtualPlatform& platform_;
};

class EventLoop : public testing::Test {
  protected:
    // Stops the virtual platform at `until`; loop.run() returns once the virtual clock reaches
    // that time or the form closes.
    void run(Time until) {
        platform.stopAt(until);
        loop.run();
    }
    // Members start in declaration order: the form first, then the platform built on it, the
    // recorder on the platform, and the loop on all three.
    core::Form form;
    platform::virt::VirtualPlatform platform{form};
    Recorder handlers{platform};
    core::EventLoop loop{form, handlers, platform, platform};
};

TEST_F(EventLoop, TimersTickOnTheirIntervalsFromWhenTheyWereSwitchedOn) {
    handlers.effects["key32"] = [&] { core::setEnabled(form.Timer1(), true); };
    handlers.effects["key37"] = [&] {
        core::setEnabled(form.Timer2(), true);
        core::setEnabled(form.Timer3(), true);
    };
    platform.press(10ms, 32);
    platform.press(50ms, 37);
    run(300ms);
    // Timer1 is switched on by Space at 10, so its ticks fall at 10 + 36k: 46, 82, and so on up to
    // 298, the last one before 300.
    EXPECT_EQ(handlers.times("T1"),
              (std::vector<std::int64_t>{46, 82, 118, 154, 190, 226, 262, 298}));
    // Both timers are switched on by key 37 at 50: Timer2 ticks at 50 + 90 = 140 and 230; Timer3
    // at 50 + 91 = 141 and 50 + 182 = 232.
    EXPECT_EQ(handlers.times("T2"), (std::vector<std::int64_t>{140, 230}));
    EXPECT_EQ(handlers.times("T3"), (std::vector<std::int64_t>{141, 232}));
}

TEST_F(EventLoop, EnablingARunningTimerKeepsItsPhase) {
    core::setEnabled(form.Timer1(), true);
    platform.press(0ms, 1);  // the loop notes the timer at its first dispatch
    handlers.effects["T1"] = [&] { core::setEnabled(form.Timer1(), true); };
    handlers.effects["key32"] = [&] { core::setEnabled(form.Timer1(), true); };
    platform.press(50ms, 32);
    run(150ms);
    // The ticks stay on multiples of 36 from the first dispatch at 0; switching Timer1 on again at
    // 36 and at 50 does not restart its count.
    EXPECT_EQ(handlers.times("T1"), (std::vector<std::int64_t>{36, 72, 108, 144}));
}

TEST_F(EventLoop, APauseDelaysEverythingAndDueTimersTickOnceAfterIt) {
    core::setEnabled(form.Timer1(), true);
    core::setEnabled(form.Timer2(), true);
    platform.press(0ms, 1);
    // The second climb tick pauses for 1.5 seconds; keys typed meanwhile wait.
    handlers.effects["T1"] = [&] { handlers.pauses["T1"] = 1500; };
    platform.press(100ms, 65);
    platform.press(900ms, 66);
    run(1700ms);
    // Keys first, in their order, then one tick per due timer, then the regular slots.
    const auto& log = handlers.log;
    std::vector<std::string> after;
    for (const auto& [at, what] : log) {
        // The first T1 tick at 36 sets the pause; the tick at 72 then pauses for 1500 ms, so
        // everything held back runs at 72 + 1500 = 1572.
        if (at >= 1572) after.push_back(what + "@" + std::to_string(at));
    }
    ASSERT_GE(after.size(), 5u);
    EXPECT_EQ(after[0], "key65@1572");
    EXPECT_EQ(after[1], "key66@1572");
    EXPECT_EQ(after[2], "T2@1572");
    EXPECT_EQ(after[3], "T1@1572");
    EXPECT_EQ(after[4], "T1@1584") << "then the next regular slot: 36 * 44";
    const auto t2 = handlers.times("T2");
    ASSERT_EQ(t2.size(), 2u);
    EXPECT_EQ(t2[0], 1572) << "the slot at 90 fell in the pause";
    EXPECT_EQ(t2[1], 1620) << "missed slots are not made up: 18 * 90";
}

TEST_F(EventLoop, NothingRunsAfterTheCloseHandler) {
    core::setEnabled(form.Timer1(), true);
    platform.press(0ms, 1);
    platform.press(40ms, 65);
    platform.requestClose(50ms);
    platform.press(60ms, 66);
    run(500ms);
    EXPECT_TRUE(loop.closed());
    ASSERT_FALSE(handlers.log.empty());
    EXPECT_EQ(handlers.log.back().second, "close");
    // Only the tick at 36 runs; the one due at 72 comes after the close at 50, and so does the key
    // at 60.
    EXPECT_EQ(handlers.times("T1"), (std::vector<std::int64_t>{36}));
    // Once closed, a further step does nothing and reports false.
    EXPECT_FALSE(loop.step());
}

TEST_F(EventLoop, AnErrorGoesToTheErrorBoxAndTheLoopGoesOn) {
    handlers.effects["key" + std::to_string(vk::F3)] = [&] {
        core::setEnabled(form.Timer1(), true);
        throw std::runtime_error("Datei string.txt kann nicht erstellt werden");
    };
    platform.press(10ms, vk::F3);
    platform.press(20ms, 65);
    run(100ms);
    ASSERT_EQ(platform.errors().size(), 1u);
    // The error box shows the exception's message with a full stop added.
    EXPECT_EQ(platform.errors()[0], "Datei string.txt kann nicht erstellt werden.");
    EXPECT_EQ(handlers.times("key65"), (std::vector<std::int64_t>{20}));
    // Switched on at 10, Timer1 ticks at 46 and 82 even though the same handler threw.
    EXPECT_EQ(handlers.times("T1"), (std::vector<std::int64_t>{46, 82}))
        << "a timer switched on before the error runs";
}

TEST_F(EventLoop, RestartingAStoppedTimerStartsANewRhythm) {
    core::setEnabled(form.Timer1(), true);
    platform.press(0ms, 1);
    handlers.effects["T1"] = [&] { core::setEnabled(form.Timer1(), false); };
    handlers.effects["key32"] = [&] { core::setEnabled(form.Timer1(), true); };
    platform.press(50ms, 32);
    run(130ms);
    // The tick at 36 switches Timer1 off; Space at 50 switches it on again, so the new ticks fall
    // at 50 + 36 = 86 and 122.
    EXPECT_EQ(handlers.times("T1"), (std::vector<std::int64_t>{36, 86, 122}));
}

}  // namespace
