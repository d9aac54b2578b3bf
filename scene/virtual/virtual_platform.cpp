/*
 * Simulates the platform on a virtual clock for tests. Keys and close requests are scripted in
 * time order with press and requestClose. poll hands out the first one whose time has come, and
 * wait moves now_ to the next scripted event or the deadline, whichever is sooner, while
 * respecting stopAt_. Pauses and message boxes move the clock forward as well. Repaints, pauses,
 * boxes, errors and files are recorded for the test, and clearRecords empties all of these except
 * the files.
 */
#include "scene/virtual/virtual_platform.h"

#include <cassert>
#include <stdexcept>

#include "scene/texts.h"

namespace scene {

VirtualPlatform::VirtualPlatform(const Form& form, std::int64_t calendarSeconds)
    : form_(form), calendarSeconds_(calendarSeconds) {}

void VirtualPlatform::press(Time at, std::uint16_t key) {
    // poll and wait look only at the front of the script, so entries must arrive in nondecreasing
    // time. Equal times are allowed.
    assert((script_.empty() || script_.back().at <= at) && "script entries in time order");
    script_.push_back({at, {InputEvent::Type::Key, key}});
}

void VirtualPlatform::requestClose(Time at) {
    assert((script_.empty() || script_.back().at <= at) && "script entries in time order");
    script_.push_back({at, {InputEvent::Type::Close, 0}});
}

void VirtualPlatform::clearRecords() {
    repaints_.clear();
    pauses_.clear();
    boxes_.clear();
    errors_.clear();
}

void VirtualPlatform::record(std::string what) {
    Repaint r{now_, std::move(what), {}};
    // A copy of the components is taken only when recordScreens_ is set, and it is shared between
    // records.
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
    // Script entries that fall inside the pause stay queued and come out afterwards.
    now_ += std::chrono::milliseconds(milliseconds);
}

void VirtualPlatform::messageBox(std::string_view text, std::string_view caption) {
    if (boxesFail_) throw std::runtime_error("cannot open a message box");
    const Time opened = now_;
    boxes_.push_back({now_, std::string(text), std::string(caption)});
    // Keys typed while the box is open go to the box, not to the game; keys
    // typed before it opened (during a pause) stay queued, as in the window.
    now_ += boxTime_;
    // With a box opened at 1000 ms and a boxTime_ of 500 ms, a key at 1200 is dropped. A key at
    // 1500 and a close at 1200 are both kept.
    std::deque<Scripted> kept;
    for (Scripted& s : script_) {
        const bool toTheBox =
            s.event.type == InputEvent::Type::Key && s.at >= opened && s.at < now_;
        if (!toTheBox) kept.push_back(s);
    }
    script_ = std::move(kept);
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
    // Returns false when nothing is scripted and there is no deadline, or when the next event lies
    // past stopAt_. The clock then moves to stopAt_, but never backwards.
    if (!next || (stopAt_ && *next > *stopAt_)) {
        if (stopAt_ && *stopAt_ > now_) now_ = *stopAt_;
        return false;
    }
    if (*next > now_) now_ = *next;
    return true;
}

void VirtualPlatform::writeFile(std::string_view name, std::string_view bytes) {
    const std::string file(name);
    // A fileWriter_ takes precedence over both writesFail_ and the in-memory map.
    if (fileWriter_) return fileWriter_(file, bytes);
    if (writesFail_) throw std::runtime_error(texts::cannotCreate(file));
    files_[file] = std::string(bytes);
}

void VirtualPlatform::showError(std::string_view message) {
    errors_.push_back(std::string(message) + ".");
}

}  // namespace scene
