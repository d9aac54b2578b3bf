// SPDX-License-Identifier: MIT
#pragma once
// The null platform: a virtual clock and a recorded script of input, the world
// the game sees in headless runs (tests, benchmarks, the fuzzer). Pauses and
// message boxes cost no real time; every repaint records what the screen
// showed at that moment; files are written to memory unless a real writer is
// plugged in.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/event_loop.h"
#include "core/form.h"
#include "core/ports.h"

namespace platform::virt {

class VirtualPlatform : public core::Platform, public core::EventSource, public core::ErrorBox {
  public:
    explicit VirtualPlatform(const core::Form& form, std::int64_t calendarSeconds = 0);

    // The script: a key press (let go at once) or a close request at a
    // virtual time. Entries at the same time come in the order they were added.
    void press(core::Time at, std::uint16_t key);
    void requestClose(core::Time at);
    // A key held down from `at` for `duration`: its press, then the repeats
    // of Windows' standard keyboard settings (the first after 500 ms, then
    // about 30 a second) until it is let go.
    void hold(core::Time at, std::uint16_t key, core::Time duration);
    static constexpr core::Time kRepeatDelay = std::chrono::milliseconds(500);
    static constexpr core::Time kRepeatInterval = std::chrono::microseconds(33333);
    // The loop ends when it would wait past this time; without it, once no
    // input is left and no timer runs.
    void stopAt(core::Time end) { stopAt_ = end; }
    // A machine too busy to run the game from `from` until `until`: a wait
    // that would end in between ends at `until`, as a starved process wakes.
    void wakeLate(core::Time from, core::Time until) { late_ = {from, until}; }
    // How long the player takes to close a message box with the mouse
    // (default: at once), unless a key closes it earlier. The keys go to the
    // box or the game by core/key_router.h.
    void setBoxTime(core::Time t) { boxTime_ = t; }
    // Whether a box that takes the keyboard makes the platform let go of the
    // keys held down at that moment, as SDL does: a made-up release of each,
    // which is not the player's.
    void setMakesUpReleases(bool on) { makesUpReleases_ = on; }
    // While set, a message box cannot be shown: messageBox() throws, as a
    // window system that refuses the window would make it.
    void setBoxesFail(bool fail) { boxesFail_ = fail; }
    // Whether repaints keep a copy of the screen (off for benchmarks).
    void setRecordScreens(bool on) { recordScreens_ = on; }
    // Makes the clock jump, as a handler that takes time would.
    void advance(core::Time t) { now_ += t; }

    // Where writeFile() writes: by default into files(); a test of the real
    // disk plugs in the desktop's writer (platform::sdl::replaceFile).
    using FileWriter = std::function<void(const std::string& name, std::string_view bytes)>;
    void setFileWriter(FileWriter writer) { fileWriter_ = std::move(writer); }
    // The in-memory writer fails while this is set, as a full disk would.
    void setWritesFail(bool fail) { writesFail_ = fail; }
    // The files written to memory, by name.
    const std::map<std::string, std::string>& files() const { return files_; }

    struct Repaint {
        core::Time at;
        std::string what;  // the picture's name, or "Form1" for the whole window
        // The model as put on the screen, if recorded.
        std::shared_ptr<const core::Components> screen;
    };
    struct Pause {
        core::Time at;
        int milliseconds;
    };
    struct Box {
        core::Time at;
        std::string text;
        std::string caption;
    };

    const std::vector<Repaint>& repaints() const { return repaints_; }
    const std::vector<Pause>& pauses() const { return pauses_; }
    const std::vector<Box>& boxes() const { return boxes_; }
    const std::vector<std::string>& errors() const { return errors_; }

    // Platform
    void repaintPicture(const core::Component& picture) override;
    void repaintWindow() override;
    void messageBox(std::string_view text, std::string_view caption) override;
    std::int64_t calendarSeconds() override { return calendarSeconds_; }
    void writeFile(std::string_view name, std::string_view bytes) override;

    // EventSource
    core::Time now() override { return now_; }
    std::optional<core::InputEvent> poll() override;
    bool wait(std::optional<core::Time> deadline) override;
    bool goesOn() override { return !stopAt_ || now_ <= *stopAt_; }
    void idle(core::Time until) override { now_ = std::max(now_, until); }
    void pauseBegan(int milliseconds) override;

    // ErrorBox: records the box's text; the box takes keys as a message box does.
    void showErrorText(std::string_view text) override;

  private:
    struct Scripted {
        core::Time at;
        core::InputEvent event;
        bool repeat = false;  // an auto-repeat of a held key
        core::Time letGo{};   // a key's: when the press it belongs to ends
    };
    void add(Scripted entry);
    void record(std::string what);
    // The box's share of the script: the keys waiting and those typed until
    // it closes. Moves the clock to the moment it closes.
    void runBox();

    const core::Form& form_;
    std::int64_t calendarSeconds_;
    core::Time now_{};
    core::Time boxTime_{};
    bool makesUpReleases_ = false;
    bool boxesFail_ = false;
    std::optional<core::Time> stopAt_;
    std::optional<std::pair<core::Time, core::Time>> late_;
    bool recordScreens_ = true;
    std::deque<Scripted> script_;
    std::vector<Repaint> repaints_;
    std::vector<Pause> pauses_;
    std::vector<Box> boxes_;
    std::vector<std::string> errors_;
    FileWriter fileWriter_;
    bool writesFail_ = false;
    std::map<std::string, std::string> files_;
};

}  // namespace platform::virt
