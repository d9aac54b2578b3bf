// SPDX-License-Identifier: MIT
#include "platform/virtual/virtual_platform.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/key_router.h"
#include "core/texts.h"

namespace platform::virt {

using core::Component;
using core::Components;
using core::Form;
using core::InputEvent;
using core::KeyEvent;
using core::KeyRouter;
using core::Time;
namespace texts = core::texts;

VirtualPlatform::VirtualPlatform(const Form& form, std::int64_t calendarSeconds)
    : form_(form), calendarSeconds_(calendarSeconds) {}

// upper_bound puts the entry after every entry with the same time, so entries for one moment keep
// the order they were added in: with entries at 10, 20 and 20, a new one at 20 goes last.
void VirtualPlatform::add(Scripted entry) {
    // Mostly added in time order: the search is then short.
    const auto place = std::upper_bound(script_.begin(), script_.end(), entry.at,
                                        [](Time at, const Scripted& s) { return at < s.at; });
    script_.insert(place, entry);
}

void VirtualPlatform::press(Time at, std::uint16_t key) {
    // A press let go at the moment it is made, so it has no repeats; in runBox its release sorts
    // right after it.
    add({at, {InputEvent::Type::Key, key}, false, at});
}

void VirtualPlatform::requestClose(Time at) {
    add({at, {InputEvent::Type::Close, 0}});
}

// Repeats come every kRepeatInterval from at + kRepeatDelay, and only strictly before the release,
// so a duration of kRepeatDelay or less gives a bare press and release.
void VirtualPlatform::hold(Time at, std::uint16_t key, Time duration) {
    const Time letGo = at + duration;
    add({at, {InputEvent::Type::Key, key}, false, letGo});
    for (Time t = at + kRepeatDelay; t < letGo; t += kRepeatInterval) {
        add({t, {InputEvent::Type::Key, key}, true, letGo});
    }
}

void VirtualPlatform::record(std::string what) {
    Repaint r{now_, std::move(what), {}};
    // The form's components are copied only when screens are recorded.
    if (recordScreens_) r.screen = std::make_shared<const Components>(form_.components);
    repaints_.push_back(std::move(r));
}

void VirtualPlatform::repaintPicture(const Component& picture) {
    record(std::string(picture.name));
}

void VirtualPlatform::repaintWindow() {
    record("Form1");
}

void VirtualPlatform::pauseBegan(int milliseconds) {
    pauses_.push_back({now_, milliseconds});
}

void VirtualPlatform::messageBox(std::string_view text, std::string_view caption) {
    // Throws before the box is recorded or the script is touched.
    if (boxesFail_) throw std::runtime_error("cannot open a message box");
    boxes_.push_back({now_, std::string(text), std::string(caption)});
    runBox();
}

// Plays a modal box against the script: it consumes the key presses it sees until one closes it or
// boxTime_ runs out, and moves the clock to that moment.
void VirtualPlatform::runBox() {
    const Time opened = now_;
    // Every key event of the script in the order it is typed: presses and
    // repeats, and the moment each press is let go.
    struct Typed {
        Time at;
        KeyEvent key;
        std::size_t entry;  // in script_
    };
    std::vector<Typed> typed;
    for (std::size_t i = 0; i < script_.size(); ++i) {
        const Scripted& s = script_[i];
        if (s.event.type != InputEvent::Type::Key) continue;
        const auto kind = s.repeat ? KeyEvent::Kind::Repeat : KeyEvent::Kind::Press;
        typed.push_back({s.at, {kind, s.event.key}, i});
        if (s.repeat) continue;
        // A key held across the opening also gets a made-up release, flagged true, at the moment
        // the box opens.
        if (makesUpReleases_ && s.at < opened && s.letGo > opened) {
            typed.push_back({opened, {KeyEvent::Kind::Release, s.event.key, true}, i});
        }
        typed.push_back({s.letGo, {KeyEvent::Kind::Release, s.event.key}, i});
    }
    // A stable sort keeps a press ahead of its own release at the same time, and keeps the
    // script's order for other ties.
    std::stable_sort(typed.begin(), typed.end(),
                     [](const Typed& a, const Typed& b) { return a.at < b.at; });

    // The box takes the keys that waited for the game and those typed while
    // it is open, up to the one that closes it; else the player clicks OK.
    std::vector<bool> taken(script_.size(), false);
    Time closes = opened + boxTime_;
    KeyRouter router;
    const KeyRouter::OpenBox box(router);
    for (const Typed& t : typed) {
        if (t.at >= closes) break;
        const KeyRouter::Route route = router.route(t.key);
        // Only presses and repeats consume their entry; a release alone leaves a key's press for
        // the game.
        if (t.key.down()) taken[t.entry] = true;
        if (route == KeyRouter::Route::ClosesBox) {
            // A key that waited for the game and closes the box closes it at the opening, not
            // earlier.
            closes = std::max(t.at, opened);
            break;
        }
    }

    std::deque<Scripted> kept;
    for (std::size_t i = 0; i < script_.size(); ++i) {
        if (!taken[i]) kept.push_back(script_[i]);
    }
    script_ = std::move(kept);
    now_ = closes;
}

std::optional<InputEvent> VirtualPlatform::poll() {
    // Hands out the front entry only once its time has come.
    if (script_.empty() || script_.front().at > now_) return std::nullopt;
    InputEvent event = script_.front().event;
    script_.pop_front();
    return event;
}

bool VirtualPlatform::wait(std::optional<Time> deadline) {
    std::optional<Time> next;
    if (!script_.empty()) next = script_.front().at;
    // The earlier of the next scripted event and the deadline is the wake-up moment.
    if (deadline && (!next || *deadline < *next)) next = deadline;
    // With nothing to wake for, or a wake-up past stopAt_, the clock goes to stopAt_ and the wait
    // fails.
    if (!next || (stopAt_ && *next > *stopAt_)) {
        if (stopAt_ && *stopAt_ > now_) now_ = *stopAt_;
        return false;
    }
    // A wake-up inside the late_ span is put off to its end.
    if (late_ && *next >= late_->first && *next < late_->second) next = late_->second;
    if (*next > now_) now_ = *next;
    return true;
}

void VirtualPlatform::writeFile(std::string_view name, std::string_view bytes) {
    const std::string file(name);
    // A set file writer takes every write, even when writes are set to fail.
    if (fileWriter_) return fileWriter_(file, bytes);
    if (writesFail_) throw std::runtime_error(texts::cannotCreate(file));
    files_[file] = std::string(bytes);
}

void VirtualPlatform::showErrorText(std::string_view text) {
    errors_.emplace_back(text);
    // The standard error box is a message box like the others.
    runBox();
}

}  // namespace platform::virt
