// SPDX-License-Identifier: MIT
#pragma once
// The whole game without a window: the model, the game, the event loop and
// the virtual platform, wired as the program entry wires the real ones. Used
// by the tests, the benchmarks and the fuzzer.
#include <cstdint>
#include <functional>

#include "core/event_loop.h"
#include "core/form.h"
#include "game/game.h"
#include "platform/virtual/virtual_platform.h"

namespace harness {

struct HeadlessRun {
    explicit HeadlessRun(std::int64_t calendarSeconds = 0)
        : platform(form, calendarSeconds),
          game(form, platform),
          loop(form, game, platform, platform) {}

    // Start-up: FormCreate, as the program entry runs it.
    void start() { loop.create(); }

    // Calls a handler of the game, or a function of it that may wait, as the
    // loop calls a handler: its pauses are waited out on the virtual clock
    // before this returns, and what escapes it is thrown here.
    template <typename Function, typename... Args>
    void call(Function function, Args... args) {
        loop.call([&] { return std::invoke(function, game, args...); });
    }

    core::Form form;
    platform::virt::VirtualPlatform platform;
    game::Game game;
    core::EventLoop loop;
};

}  // namespace harness
