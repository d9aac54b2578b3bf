// SPDX-License-Identifier: MIT
#include "platform/virtual/virtual_platform.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "scene/box_keys.h"
#include "scene/texts.h"

namespace scene {

VirtualPlatform::VirtualPlatform(const Form& form, std::int64_t calendarSeconds)
    : form_(form), calendarSeconds_(calendarSeconds) {}

void VirtualPlatform::add(Scripted entry) {
    // Mostly added in time order: the search is then short.
    const auto place = std::upper_bound(script_.begin(), script_.end(), entry.at,
                                        [](Time at, const Scripted& s) { return at < s.at; });
    script_.insert(place, entry);
}

void VirtualPlatform::press(Time at, std::uint16_t key) {
    add({at, {InputEvent::Type::Key, key}, false, at});
}

void VirtualPlatform::requestClose(Time at) {
    add({at, {InputEvent::Type::Close, 0}});
}

void VirtualPlatform::hold(Time at, std::uint16_t key, Time duration) {
    const Time letGo = at + duration;
    add({at, {InputEvent::Type::Key, key}, false, letGo});
    for (Time t = at + kRepeatDelay; t < letGo; t += kRepeatInterval) {
        add({t, {InputEvent::Type::Key, key}, true, letGo});
    }
}

void VirtualPlatform::clearRecords() {
    repaints_.clear();
    pauses_.clear();
    boxes_.clear();
    errors_.clear();
}

void VirtualPlatform::record(std::string what) {
    Repaint r{now_, std::move(what), {}};
    if (recordScreens_) r.screen = std::make_shared<const Components>(form_.components);
    repaints_.push_back(std::move(r));
}

void VirtualPlatform::repaintPicture(const Component& picture) {
    record(std::string(picture.name));
}

void VirtualPlatform::repaintWindow() {
    record("Form1");
}

void VirtualPlatform::pause(int milliseconds) {
    pauses_.push_back({now_, milliseconds});
    now_ += std::chrono::milliseconds(milliseconds);
}

void VirtualPlatform::messageBox(std::string_view text, std::string_view caption) {
    if (boxesFail_) throw std::runtime_error("cannot open a message box");
    boxes_.push_back({now_, std::string(text), std::string(caption)});
    runBox();
}

void VirtualPlatform::runBox() {
    const Time opened = now_;
    // The key events the box may get, in their order: presses and repeats,
    // and the moment each press is let go.
    struct KeyEvent {
        Time at;
        BoxKey key;
        std::size_t entry;  // in script_
    };
    std::vector<KeyEvent> events;
    for (std::size_t i = 0; i < script_.size(); ++i) {
        const Scripted& s = script_[i];
        if (s.event.type != InputEvent::Type::Key) continue;
        const auto kind = s.repeat ? BoxKey::Kind::Repeat : BoxKey::Kind::Press;
        events.push_back({s.at, {kind, s.event.key}, i});
        if (!s.repeat) events.push_back({s.letGo, {BoxKey::Kind::Release, s.event.key}, i});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.at < b.at; });

    // The box takes every key that waited for the game, and every one typed
    // while it is open up to the one that closes it, if one does; else the
    // player clicks OK.
    std::vector<bool> taken(script_.size(), false);
    for (std::size_t i = 0; i < script_.size(); ++i) {
        taken[i] = script_[i].event.type == InputEvent::Type::Key && script_[i].at < opened;
    }
    Time closes = opened + boxTime_;
    std::optional<std::size_t> closer;  // the entry of the key that closed it on its press
    BoxKeys keys;
    for (const KeyEvent& e : events) {
        if (e.at >= closes) break;
        if (e.key.kind != BoxKey::Kind::Release) taken[e.entry] = true;
        if (keys.take(e.key)) {
            closes = std::max(e.at, opened);
            if (e.key.kind != BoxKey::Kind::Release) closer = e.entry;
            break;
        }
    }

    // The repeats of a closing key still held down are the box's too.
    std::deque<Scripted> kept;
    for (std::size_t i = 0; i < script_.size(); ++i) {
        const Scripted& s = script_[i];
        const bool closersRepeat = closer && s.repeat &&
                                   s.event.key == script_[*closer].event.key &&
                                   s.at < script_[*closer].letGo;
        if (!taken[i] && !closersRepeat) kept.push_back(s);
    }
    script_ = std::move(kept);
    now_ = closes;
}

std::optional<InputEvent> VirtualPlatform::poll() {
    if (script_.empty() || script_.front().at > now_) return std::nullopt;
    InputEvent event = script_.front().event;
    script_.pop_front();
    return event;
}

bool VirtualPlatform::wait(std::optional<Time> deadline) {
    std::optional<Time> next;
    if (!script_.empty()) next = script_.front().at;
    if (deadline && (!next || *deadline < *next)) next = deadline;
    if (!next || (stopAt_ && *next > *stopAt_)) {
        if (stopAt_ && *stopAt_ > now_) now_ = *stopAt_;
        return false;
    }
    if (*next > now_) now_ = *next;
    return true;
}

void VirtualPlatform::writeFile(std::string_view name, std::string_view bytes) {
    const std::string file(name);
    if (fileWriter_) return fileWriter_(file, bytes);
    if (writesFail_) throw std::runtime_error(texts::cannotCreate(file));
    files_[file] = std::string(bytes);
}

void VirtualPlatform::showErrorText(std::string_view text) {
    errors_.emplace_back(text);
    // The standard error box is a message box like the others.
    runBox();
}

}  // namespace scene
