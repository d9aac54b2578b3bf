// SPDX-License-Identifier: MIT
#pragma once
// The pictures a real window must show, drawn by the game's own renderer from
// the game played headless (the virtual platform), and the comparison of a
// look at the screen with them. On X11 the window shows the renderer's pixels
// unchanged, so the comparison there is exact; elsewhere a test states its
// tolerance. A mismatch keeps the actual, the expected and a difference
// picture as PNG files and names them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/form.h"
#include "draw/pixel_buffer.h"
#include "platform/virtual/virtual_platform.h"

namespace game {
class Game;
}

namespace harness {

// Draws states of the window model into a client area of width x height, as
// the window shows them once it is shown. Successive states are drawn by
// their damage only, as the window draws them.
class Painter {
  public:
    Painter(int width, int height);
    ~Painter();
    const draw::PixelBuffer& paint(const core::Components& screen);

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The face of a message box as the desktop's box shows it, for a screen
// `screenWidth` pixels wide (the box's text may take six tenths of it).
struct BoxPicture {
    draw::PixelBuffer face;
    draw::Rect button;  // the OK button, relative to the face
};
// `pressed`: its OK button held down (by the space bar).
BoxPicture boxPicture(std::string_view text, bool errorIcon, int screenWidth, bool pressed = false);

// The pixels where `actual` and `expected` differ by more than `channel` in
// a colour channel (0: exactly; a platform that is not pixel-exact states
// its tolerance here), outside the `ignore` rectangles.
struct Difference {
    long long pixels = 0;
    draw::Rect box;  // around them
    std::string describe() const;
};
Difference differ(const draw::PixelBuffer& actual, const draw::PixelBuffer& expected,
                  const std::vector<draw::Rect>& ignore = {}, int channel = 0);

// Where `picture` shows exactly on `screen`, each of its pixels as a square
// of `scale` x `scale` screen pixels, outside `ignore` (screen coordinates:
// a pointer drawn over it): the rectangle of the screen it covers. For the
// windows of a compositor, which are no X windows: they are found by what
// they show.
std::optional<draw::Rect> locate(const draw::PixelBuffer& screen, const draw::PixelBuffer& picture,
                                 int scale = 1, const std::vector<draw::Rect>& ignore = {});

// A picture of `scale` x `scale` pixels for each pixel of `picture`: what a
// screen at that scale shows of it.
draw::PixelBuffer magnify(const draw::PixelBuffer& picture, int scale);

// A look at a screen scaled by the whole `scale`, shrunk back to the game's
// pixels: each scale x scale square of `look` becomes its top-left pixel.
// `uneven` says, when a square is not of one colour or the look not of whole
// squares, how many pixels differ from their square's; empty when none.
struct Shrunk {
    draw::PixelBuffer picture;
    std::string uneven;
};
Shrunk shrink(const draw::PixelBuffer& look, int scale);

// Writes DIR/NAME-actual.png, NAME-expected.png and NAME-difference.png (the
// expected picture faded, differing pixels red, ignored ones blue) and
// returns a sentence naming the three.
std::string keepPictures(const std::string& dir, const std::string& name,
                         const draw::PixelBuffer& actual, const draw::PixelBuffer& expected,
                         const std::vector<draw::Rect>& ignore = {}, int channel = 0);

// A set of frames of one size, kept as a first frame and each frame's
// rectangle of differences from it: a whole flight fits in little memory.
class Frames {
  public:
    // Frames compared outside `ignore` (a pointer drawn over the window).
    Frames(int width, int height, std::vector<draw::Rect> ignore = {})
        : width_(width), height_(height), ignore_(std::move(ignore)) {}
    void add(std::string name, const draw::PixelBuffer& picture);
    std::size_t size() const { return names_.size(); }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<draw::Rect>& ignore() const { return ignore_; }
    const std::string& name(std::size_t i) const { return names_[i]; }
    draw::PixelBuffer picture(std::size_t i) const;
    // The frame the look shows exactly, if any.
    std::optional<std::size_t> find(const draw::PixelBuffer& look) const;
    // The frame closest to the look (fewest differing pixels); for messages.
    std::size_t nearest(const draw::PixelBuffer& look) const;

  private:
    bool shows(std::size_t i, const draw::PixelBuffer& look) const;
    draw::PixelBuffer masked(draw::PixelBuffer picture) const;
    int width_;
    int height_;
    std::vector<draw::Rect> ignore_;
    draw::PixelBuffer first_;
    std::vector<std::string> names_;
    std::vector<draw::Rect> rects_;
    std::vector<draw::PixelBuffer> patches_;
};

// --- The game played headless ---------------------------------------------

// A screen the real window shows at some moment of a headless game, and what
// the game was doing then.
struct Screen {
    std::string what;
    core::Components components;
    int errorCount = 0;
};

struct BoxShown {
    std::string text;
    std::string caption;
    bool error = false;
    core::Components under;  // the window's model when the box opened
};

// The virtual platform of a headless game that keeps what a real window
// shows of it: a screen at each repaint that changes it (and where record()
// is called), the screen of each pause, and each box with the window under
// it. The game played with the calendar seconds `seconds`.
class Recording final : public platform::virt::VirtualPlatform {
  public:
    Recording(const core::Form& form, std::int64_t seconds);

    void repaintPicture(const core::Component& picture) override;
    void repaintWindow() override;
    // The last screen shown, as the pause (an error's, a pair's of the help
    // replay) begins.
    void pauseBegan(int milliseconds) override;
    void messageBox(std::string_view text, std::string_view caption) override;
    void showErrorText(std::string_view text) override;

    // Keeps the window's model as a screen, unless the last one shows it already.
    void record(std::string what);

    const game::Game* game = nullptr;  // if set, gives each screen the error count
    std::vector<Screen> screens;
    std::vector<Screen> pauses;
    std::vector<BoxShown> boxes;

  private:
    int errors() const;
    const core::Form& form_;
};

// Plays a game headless with the calendar seconds `seed` (the deal's seed):
// the introduction box closes at once, and each key is pressed when the game
// has nothing left to do, or at a virtual time.
class Play {
  public:
    explicit Play(std::int64_t seed = 0);
    ~Play();

    // Presses `key` (a virtual-key code) 50 ms from now and runs the loop
    // until it has nothing left to do, or for `untilMs` virtual milliseconds
    // after the press if given (a flight's timers run on).
    void press(std::uint16_t key, int untilMs = 0);
    // The same on a machine too busy to run the game from `lateFromMs` to
    // `lateToMs` after the press: what falls due meanwhile waits until then.
    void pressStarved(std::uint16_t key, int untilMs, int lateFromMs, int lateToMs);

    const core::Components& now() const;
    // The screens the window showed: at every repaint and after every step.
    const std::vector<Screen>& screens() const;
    // The screens during the pauses (an off-track error, a pair of the help
    // replay), in order.
    const std::vector<Screen>& pauses() const;
    const std::vector<BoxShown>& boxes() const;
    int errorCount() const;
    int altitude() const;
    std::string symbolFile() const;  // what F3 wrote last
    std::vector<std::string> symbols() const;
    void failWrites(bool fail);

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// --- Frames of the game's moments, for the window's size -------------------

// The flight after the space bar, a minute of it: frame i shows the plane
// at altitudes[i]. A minute is the whole flight (the climb, the drift
// that the climb starts at 166 and its errors, up to the landing), so that a
// wait for the climbing plane accepts it wherever a late first look finds it.
struct Climb {
    Frames frames;
    std::vector<int> altitudes;
};
Climb climbFrames(int width, int height, const std::vector<draw::Rect>& ignore = {});

// The flight turned off the track by Left at once: every tick is an error
// with its pause, and the fifteenth ends in the landing box. Frame i shows
// the pause of error errors[i]. Before the first error the plane drifts on
// the track, and the order in which its two timers tick decides where it
// leaves it; a busy machine that runs the game late changes that order. So
// the frames are those of every path a late start gives too; from the first
// error on the plane is off the track at every tick and the path is set.
struct OffTrack {
    Frames frames;
    std::vector<int> errors;
};
OffTrack offTrackPauses(int width, int height, const std::vector<draw::Rect>& ignore = {});

// The help replay (F2) after that landing, for each deal of the calendar
// seconds [from, to]: one frame per pair shown.
Frames replayFrames(int width, int height, std::int64_t from, std::int64_t to,
                    const std::vector<draw::Rect>& ignore = {});

// The seed among [from, to] whose deal writes `symbolFile`, if one does.
std::optional<std::int64_t> seedOf(std::string_view symbolFile, std::int64_t from, std::int64_t to);

}  // namespace harness
