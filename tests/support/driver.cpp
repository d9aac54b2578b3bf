// SPDX-License-Identifier: MIT
#include "driver.h"

#include <chrono>
#include <thread>

#include "core/keys.h"
#include "core/texts.h"

namespace harness {

std::string boxText(GameBox box) {
    namespace texts = core::texts;
    switch (box) {
        case GameBox::Intro:
            return std::string(texts::kIntroduction);
        case GameBox::Landing:
            return std::string(texts::kLanding);
        case GameBox::Error:
            break;
    }
    return texts::errorBoxText(texts::cannotCreate(texts::kSymbolFile));
}

void Driver::typeAsPlayer(std::string_view key) {
    press(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    release(key);
}

void DrivenRun::startPlaying() {
    start();
    driver().waitForBox(GameBox::Intro, firstWindowSeconds());
    driver().tap("Return");
    driver().waitForBoxGone(GameBox::Intro);
    driver().waitForWindow({Play().now()}, "the start scene");
}

void DrivenRun::typeInLastPause(const std::function<void()>& typing) {
    const Frames shape = driver().frames();
    const OffTrack offTrack = offTrackPauses(shape.width(), shape.height(), shape.ignore());
    const Frames& pauses = offTrack.frames;
    // Once a pause shows, the game goes on in short steps and is held still
    // between them, for each look: what a look sees is what the game shows
    // at that moment, however long the look takes. A step is far shorter
    // than a pause, so the step in which the fifteenth pause begins ends
    // inside it, and the keys go in while the game is held there, as a
    // player types them while the game waits. Its clock goes on meanwhile:
    // the pause may end while it is held, and the keys are then the first
    // thing it finds. A held look is all the game waits for: where a
    // compositor shows a frame a little late, the next step's look sees it.
    //
    // Not before the first pause: a hold makes both drift timers fall due,
    // and the order in which they then tick would take the plane on another
    // path to the first error. From then on it is off the track at every
    // tick, and the timer that did not tick last is always the one due first
    // after a pause, held or not: the path is the one the frames show.
    constexpr auto kStep = std::chrono::milliseconds(200);
    struct Held {
        Process& game;
        bool held = false;
        void hold() {
            game.hold();
            held = true;
        }
        void goOn() {
            game.goOn();
            held = false;
        }
        ~Held() {
            if (held) game.goOn();
        }
    } held{*game};
    bool stepping = false;
    driver().tap("Left");
    try {
        waitForFrame(
            pauses, "the pause of the fifteenth error", 60,
            [&](std::size_t i) -> Seen {
                stepping = true;
                if (offTrack.errors[i] != 15 || !held.held) return pauses.name(i);
                return fine();
            },
            [&] {
                if (!stepping) return;
                if (held.held) {
                    held.goOn();
                    std::this_thread::sleep_for(kStep);
                }
                held.hold();
            });
    } catch (const Failure& failure) {
        held.goOn();
        if (driver().boxShown(GameBox::Landing)) {
            throw Failure("the landing box came before the last pause: " +
                          std::string(failure.what()));
        }
        throw;
    }
    driver().typeWhileHeld(*game, typing);
    held.goOn();
}

DrivenRun::Help DrivenRun::helpAfterLanding() {
    const Frames shape = driver().frames();
    Painter painter(shape.width(), shape.height());
    Help help{shape, shape};
    for (std::int64_t seed = seededFrom - 1; seed <= seededTo + 1; ++seed) {
        Play play(seed);
        play.press(core::vk::Left, 60000);
        const std::size_t before = play.pauses().size();
        play.press(core::vk::F2);
        for (std::size_t i = before; i < play.pauses().size(); ++i) {
            help.replay.add("pair " + std::to_string(i - before + 1) + " of the replay of second " +
                                std::to_string(seed),
                            painter.paint(play.pauses()[i].components));
        }
        help.after.add("the tree after the replay of second " + std::to_string(seed),
                       painter.paint(play.now()));
    }
    return help;
}

void DrivenRun::expectHelpAfterBox(const Help& help) {
    driver().tap("F2");
    waitForFrame(help.replay, "the help replay after the landing box", 10);
    waitForFrame(help.after, "the tree after the replay, one help counted", 40);
    driver().closeWindow();
    expectExitZero(10);
}

DrivenRun::Look DrivenRun::waitForFrame(const Frames& frames, const std::string& what,
                                        double seconds,
                                        const std::function<Seen(std::size_t)>& wanted,
                                        const std::function<void()>& besides) {
    if (frames.size() == 0) throw Failure("no frames to wait for " + what);
    draw::PixelBuffer last;
    Look found{};
    try {
        waitFor(
            what, seconds,
            [&]() -> Seen {
                if (besides) besides();
                if (const Seen unsettled = driver().windowSettled()) return unsettled;
                const long long from = nowMs();
                last = driver().lookAtWindow();
                const long long to = nowMs();
                const std::optional<std::size_t> i = frames.find(last);
                if (!i) return "none of the " + std::to_string(frames.size()) + " frames";
                found = {*i, from, to};
                return wanted ? wanted(*i) : fine();
            },
            game.get());
    } catch (const Failure& failure) {
        const std::size_t near = frames.nearest(last);
        throw Failure(std::string(failure.what()) + "; the nearest frame is " + frames.name(near) +
                      "; " + keep(what, last, frames.picture(near), frames.ignore()));
    }
    return found;
}

void DrivenRun::waitForScreens(const std::string& what, double seconds,
                               const std::function<void(Frames&, Painter&)>& fill,
                               const std::function<void()>& besides) {
    for (Frames shape = driver().frames();;) {
        Frames expected = shape;
        Painter painter(shape.width(), shape.height());
        fill(expected, painter);
        try {
            waitForFrame(expected, what, seconds, nullptr, besides);
            return;
        } catch (const Failure&) {
            const Frames now = driver().frames();
            if (now.width() == shape.width() && now.height() == shape.height()) throw;
            shape = now;
        }
    }
}

}  // namespace harness
