// SPDX-License-Identifier: MIT
#include "frames.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "../render/png.h"
#include "core/event_loop.h"
#include "core/keys.h"
#include "core/texts.h"
#include "draw/message_box_face.h"
#include "draw/view.h"
#include "game/game.h"
#include "platform/virtual/virtual_platform.h"

namespace harness {

// --- Pictures ---------------------------------------------------------------

struct Painter::Parts {
    // form is declared before view, so it is built first and the view is constructed over a live
    // form; swapping the two members would hand the view a form not yet constructed. The view is
    // shown once here so that every later update paints.
    Parts(int width, int height) : view(form, width, height) { view.show(); }
    core::Form form;
    draw::View view;
};

// One form and one view are kept for the painter's whole life and reused by each paint, so
// painting many frames builds no new view.
Painter::Painter(int width, int height) : parts_(std::make_unique<Parts>(width, height)) {}
Painter::~Painter() = default;

// The buffer returned is the view's own and is overwritten by the next paint; Frames::add copies
// it through masked, so passing it straight to add is enough.
const draw::PixelBuffer& Painter::paint(const core::Components& screen) {
    parts_->form.components = screen;
    parts_->view.update();
    return parts_->view.pixels();
}

// The text is fitted within six tenths of the screen, and the face is never narrower than 200: for
// a 640-pixel screen the limit is 384, and a short text that needs only 150 still gets a 200-pixel
// face. The face is painted at 0,0 into a buffer of exactly its size; the button rectangle is
// returned alongside.
BoxPicture boxPicture(std::string_view text, bool errorIcon, int screenWidth, bool pressed) {
    // As the desktop's box lays itself out: six tenths of the screen, at least 200 pixels.
    const draw::BoxStyle style{errorIcon};
    const draw::BoxFace face(
        text, style, std::max(200, draw::BoxFace::textWidthWithin(screenWidth * 6 / 10, style)));
    BoxPicture picture{draw::PixelBuffer(face.width(), face.height()), face.button()};
    face.paint(picture.face, 0, 0, pressed);
    return picture;
}

namespace {

// Only the three low bytes are compared; the top byte is never looked at. For 0x102030 against
// 0x0F2235 the gaps are 5, 2 and 1, so the result is 5.
int channelGap(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                       static_cast<int>((b >> shift) & 0xFF)));
    }
    return most;
}

// A linear search over the rectangles; a point inside any one of them counts as ignored.
bool ignored(const std::vector<draw::Rect>& ignore, int x, int y) {
    return std::any_of(ignore.begin(), ignore.end(),
                       [&](const draw::Rect& r) { return r.contains(x, y); });
}

}  // namespace

// The box is written as WxH+X+Y, e.g. "12 pixels differ, within 4x3+10+20".
std::string Difference::describe() const {
    if (pixels == 0) return "no pixel differs";
    return std::to_string(pixels) + " pixels differ, within " + std::to_string(box.w) + "x" +
           std::to_string(box.h) + "+" + std::to_string(box.x) + "+" + std::to_string(box.y);
}

// Two pictures of different sizes count every pixel of the larger extent as different: 320x200
// against 640x400 gives 256000 pixels and a box of 0,0,640,400. Otherwise a pixel counts only if
// it is neither equal nor within `channel` on every byte, and lies in no ignored rectangle; the
// box grows to hold each counted pixel.
Difference differ(const draw::PixelBuffer& actual, const draw::PixelBuffer& expected,
                  const std::vector<draw::Rect>& ignore, int channel) {
    Difference d;
    if (actual.width != expected.width || actual.height != expected.height) {
        d.pixels = static_cast<long long>(std::max(actual.width, expected.width)) *
                   std::max(actual.height, expected.height);
        d.box = {0, 0, std::max(actual.width, expected.width),
                 std::max(actual.height, expected.height)};
        return d;
    }
    for (int y = 0; y < actual.height; ++y) {
        const std::uint32_t* a = actual.row(y);
        const std::uint32_t* e = expected.row(y);
        for (int x = 0; x < actual.width; ++x) {
            // Exact equality is checked first because it is the common case and costs less than
            // the channel gap and the ignore search.
            if (a[x] == e[x] || channelGap(a[x], e[x]) <= channel) continue;
            if (ignored(ignore, x, y)) continue;
            ++d.pixels;
            d.box = draw::unite(d.box, draw::Rect{x, y, 1, 1});
        }
    }
    return d;
}

// Finds the first place, scanning rows top to bottom and each row left to right, where `picture`
// magnified by `scale` shows on `screen`. Each picture pixel must equal every screen pixel of its
// scale-by-scale square exactly, with no tolerance; a screen pixel in `ignore` matches anything.
// The rectangle returned is in screen pixels and has the magnified size.
std::optional<draw::Rect> locate(const draw::PixelBuffer& screen, const draw::PixelBuffer& picture,
                                 int scale, const std::vector<draw::Rect>& ignore) {
    const int w = picture.width * scale;
    const int h = picture.height * scale;
    // A picture with no width, or one that does not fit the screen once magnified, is found
    // nowhere.
    if (picture.width == 0 || w > screen.width || h > screen.height) return std::nullopt;
    // A few pixels spread over the picture rule out most places at once;
    // only where all of them match is every pixel compared.
    std::vector<std::pair<int, int>> probes;
    // The probes form a 5x5 grid, corners included: for a picture 100 wide their x values are 0,
    // 24, 49, 74 and 99. A small picture repeats some of them, which only costs a second check.
    for (int i = 0; i <= 4; ++i) {
        for (int j = 0; j <= 4; ++j) {
            probes.emplace_back((picture.width - 1) * i / 4, (picture.height - 1) * j / 4);
        }
    }
    const auto matches = [&](int left, int top, int x, int y) {
        const std::uint32_t want = picture.row(y)[x];
        for (int sy = top + y * scale; sy < top + (y + 1) * scale; ++sy) {
            for (int sx = left + x * scale; sx < left + (x + 1) * scale; ++sx) {
                if (screen.row(sy)[sx] != want && !ignored(ignore, sx, sy)) return false;
            }
        }
        return true;
    };
    for (int top = 0; top + h <= screen.height; ++top) {
        for (int left = 0; left + w <= screen.width; ++left) {
            bool all = std::all_of(probes.begin(), probes.end(), [&](const auto& probe) {
                return matches(left, top, probe.first, probe.second);
            });
            for (int y = 0; all && y < picture.height; ++y) {
                for (int x = 0; all && x < picture.width; ++x) all = matches(left, top, x, y);
            }
            if (all) return draw::Rect{left, top, w, h};
        }
    }
    return std::nullopt;
}

// Nearest-neighbour magnification: at scale 3, pixel (7,4) of the result takes picture pixel
// (2,1).
draw::PixelBuffer magnify(const draw::PixelBuffer& picture, int scale) {
    draw::PixelBuffer big(picture.width * scale, picture.height * scale);
    for (int y = 0; y < big.height; ++y) {
        for (int x = 0; x < big.width; ++x) big.row(y)[x] = picture.row(y / scale)[x / scale];
    }
    return big;
}

// The inverse of magnify: 640x400 at scale 2 gives 320x200, each pixel taken from the top-left
// corner of its square. A scale below 1 or sizes that do not divide evenly give no picture and
// only the `uneven` text; scale is checked before the modulo so that zero never divides.
Shrunk shrink(const draw::PixelBuffer& look, int scale) {
    Shrunk s;
    if (scale < 1 || look.width % scale != 0 || look.height % scale != 0) {
        s.uneven = "a look of " + std::to_string(look.width) + "x" + std::to_string(look.height) +
                   ", not of whole " + std::to_string(scale) + "x" + std::to_string(scale) +
                   " squares";
        return s;
    }
    s.picture = draw::PixelBuffer(look.width / scale, look.height / scale);
    long long off = 0;
    for (int y = 0; y < look.height; ++y) {
        const std::uint32_t* row = look.row(y);
        const std::uint32_t* top = look.row(y - y % scale);
        for (int x = 0; x < look.width; ++x) {
            const std::uint32_t square = top[x - x % scale];
            if (row[x] != square) ++off;
            if (x % scale == 0 && y % scale == 0) s.picture.row(y / scale)[x / scale] = square;
        }
    }
    // Pixels that differ from their square's corner are counted and reported in `uneven`, but the
    // picture is still filled from the corners.
    if (off != 0) {
        s.uneven = std::to_string(off) + " pixels differ from their " + std::to_string(scale) +
                   "x" + std::to_string(scale) + " square's";
    }
    return s;
}

// Writes the look, the expected picture and a difference picture beside them, and returns a line
// naming the files. In the difference picture, red marks pixels that differ beyond `channel` or
// lie outside one of the two pictures, dark blue marks ignored pixels, and matching pixels show
// the expected picture faded.
std::string keepPictures(const std::string& dir, const std::string& name,
                         const draw::PixelBuffer& actual, const draw::PixelBuffer& expected,
                         const std::vector<draw::Rect>& ignore, int channel) {
    const int w = std::max(actual.width, expected.width);
    const int h = std::max(actual.height, expected.height);
    draw::PixelBuffer difference(w, h, 0xFF0000);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool inA = x < actual.width && y < actual.height;
            const bool inE = x < expected.width && y < expected.height;
            if (!inA || !inE) continue;
            const std::uint32_t e = expected.at(x, y);
            // The ignore test comes first, so an ignored pixel is blue even where it matches.
            if (ignored(ignore, x, y)) {
                difference.at(x, y) = 0x0000C0;
            } else if (channelGap(actual.at(x, y), e) <= channel) {
                // The expected picture, faded to a third towards white.
                std::uint32_t faded = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    const std::uint32_t c = (e >> shift) & 0xFF;
                    // Each byte moves two thirds of the way to 0xFF: 0 becomes 170, 0x30 becomes
                    // 186, 0xFF stays 255.
                    faded |= ((c + 2 * 0xFF) / 3) << shift;
                }
                difference.at(x, y) = faded;
            }
        }
    }
    const std::string base = dir + "/" + name;
    // The writes stop at the first that fails, and the message then names only the directory.
    const bool written = render_test::writePng(actual, base + "-actual.png") &&
                         render_test::writePng(expected, base + "-expected.png") &&
                         render_test::writePng(difference, base + "-difference.png");
    if (!written) return "(the pictures could not be written to " + dir + ")";
    return "pictures: " + base + "-actual.png, " + base + "-expected.png, " + base +
           "-difference.png";
}

// The ignored pixels hold a value no look at a screen has (a look has no
// alpha), in the frames and in the looks alike.
draw::PixelBuffer Frames::masked(draw::PixelBuffer picture) const {
    for (const draw::Rect& r : ignore_) {
        // Clipping keeps a rectangle that reaches past the picture, such as a pointer at its edge,
        // from writing outside its rows.
        const draw::Rect in = draw::intersect(r, picture.bounds());
        for (int y = in.y; y < in.bottom(); ++y) {
            std::fill_n(picture.row(y) + in.x, in.w, 0xFF000000u);
        }
    }
    return picture;
}

// Every frame must have the frames' size. The first frame, masked, becomes the base; each frame
// keeps only the smallest rectangle holding its differences from the base, and those pixels. The
// first frame and any frame equal to it keep an empty rectangle.
void Frames::add(std::string name, const draw::PixelBuffer& unmasked) {
    if (unmasked.width != width_ || unmasked.height != height_) {
        throw std::logic_error("a frame of another size");
    }
    const draw::PixelBuffer picture = masked(unmasked);
    if (names_.empty()) first_ = picture;
    draw::Rect changed;
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* a = picture.row(y);
        const std::uint32_t* b = first_.row(y);
        for (int x = 0; x < width_; ++x) {
            if (a[x] != b[x]) changed = draw::unite(changed, draw::Rect{x, y, 1, 1});
        }
    }
    draw::PixelBuffer patch(changed.w, changed.h);
    for (int y = 0; y < changed.h; ++y) {
        std::copy_n(picture.row(changed.y + y) + changed.x, changed.w, patch.row(y));
    }
    names_.push_back(std::move(name));
    rects_.push_back(changed);
    patches_.push_back(std::move(patch));
}

// Rebuilds frame i by pasting its patch into a copy of the base.
draw::PixelBuffer Frames::picture(std::size_t i) const {
    draw::PixelBuffer whole = first_;
    const draw::Rect r = rects_[i];
    for (int y = 0; y < r.h; ++y) std::copy_n(patches_[i].row(y), r.w, whole.row(r.y + y) + r.x);
    return whole;
}

// The look must already be masked like the frames; it shows frame i only where it equals the patch
// inside the rectangle and the base everywhere else.
bool Frames::shows(std::size_t i, const draw::PixelBuffer& look) const {
    const draw::Rect r = rects_[i];
    // Where the frames differ from each other first: most frames fail there at once.
    for (int y = 0; y < r.h; ++y) {
        if (!std::equal(patches_[i].row(y), patches_[i].row(y) + r.w, look.row(r.y + y) + r.x)) {
            return false;
        }
    }
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* a = look.row(y);
        const std::uint32_t* b = first_.row(y);
        // Rows outside the rectangle are compared whole; rows through it are compared left and
        // right of it, their middle having been checked against the patch.
        if (y < r.y || y >= r.bottom()) {
            if (!std::equal(a, a + width_, b)) return false;
        } else if (!std::equal(a, a + r.x, b) ||
                   !std::equal(a + r.right(), a + width_, b + r.right())) {
            return false;
        }
    }
    return true;
}

// A look of another size matches no frame, rather than failing. Frames are tried in the order they
// were added, so of two equal frames the earlier index is returned.
std::optional<std::size_t> Frames::find(const draw::PixelBuffer& unmasked) const {
    if (unmasked.width != width_ || unmasked.height != height_) return std::nullopt;
    // A look is copied only where something is left out of it.
    std::optional<draw::PixelBuffer> copy;
    if (!ignore_.empty()) copy = masked(unmasked);
    const draw::PixelBuffer& look = copy ? *copy : unmasked;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (shows(i, look)) return i;
    }
    return std::nullopt;
}

// The look is masked like the frames so that ignored pixels never count. Ties keep the earlier
// frame, and with no frames the result is 0.
std::size_t Frames::nearest(const draw::PixelBuffer& look) const {
    std::size_t best = 0;
    long long fewest = -1;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const long long n = differ(masked(look), picture(i)).pixels;
        if (fewest < 0 || n < fewest) fewest = n, best = i;
    }
    return best;
}

// --- The game played headless -------------------------------------------------

using namespace std::chrono_literals;

// The form is kept so that each record can snapshot its components.
Recording::Recording(const core::Form& form, std::int64_t seconds)
    : VirtualPlatform(form, seconds), form_(form) {}

// The screen is recorded after the base repaint, so the snapshot follows what was painted.
void Recording::repaintPicture(const core::Component& picture) {
    VirtualPlatform::repaintPicture(picture);
    record("repaint");
}
void Recording::repaintWindow() {
    VirtualPlatform::repaintWindow();
    record("repaint of the window");
}
// A pause is given the last recorded screen, not the form as it stands, so it shows what was
// painted when the pause began, numbered from 1 and with the errors counted so far.
void Recording::pauseBegan(int milliseconds) {
    Screen shown = screens.empty() ? Screen{} : screens.back();
    shown.what = "pause " + std::to_string(pauses.size() + 1);
    shown.errorCount = errors();
    pauses.push_back(std::move(shown));
    VirtualPlatform::pauseBegan(milliseconds);
}
// The box is stored with the screen behind it and marked as no error.
void Recording::messageBox(std::string_view text, std::string_view caption) {
    boxes.push_back({std::string(text), std::string(caption), false, form_.components});
    VirtualPlatform::messageBox(text, caption);
}
// An error text is stored as a box captioned with the program's name and marked as an error.
void Recording::showErrorText(std::string_view text) {
    boxes.push_back(
        {std::string(text), std::string(core::texts::kProgramName), true, form_.components});
    VirtualPlatform::showErrorText(text);
}

void Recording::record(std::string what) {
    // A screen equal to the last recorded one is dropped, so a step that changes nothing adds no
    // entry.
    if (!screens.empty() && screens.back().components == form_.components) return;
    screens.push_back({std::move(what), form_.components, errors()});
}
int Recording::errors() const {
    // Before Play sets `game`, errors count as 0.
    return game != nullptr ? game->state.errorCount : 0;
}

// Members are built in declaration order, each over those before it; the platform is built before
// the game, so it is given the game only once the game exists.
struct Play::Parts {
    explicit Parts(std::int64_t seed)
        : platform(form, seed), game(form, platform), loop(form, game, platform, platform) {
        platform.game = &game;
    }
    core::Form form;
    Recording platform;
    game::Game game;
    core::EventLoop loop;
};

// The loop is created before the first record, so "start" holds the screen creation left.
Play::Play(std::int64_t seed) : parts_(std::make_unique<Parts>(seed)) {
    parts_->loop.create();
    parts_->platform.record("start");
}
Play::~Play() = default;

// `at` is the same moment press takes for the key, so the late window is measured from the key
// press: from 30 and to 180 make the game late from 80 to 230 ms after now.
void Play::pressStarved(std::uint16_t key, int untilMs, int lateFromMs, int lateToMs) {
    const core::Time at = parts_->platform.now() + 50ms;
    parts_->platform.wakeLate(at + std::chrono::milliseconds(lateFromMs),
                              at + std::chrono::milliseconds(lateToMs));
    press(key, untilMs);
}

// The key goes in 50 ms from now, and the run stops `untilMs` after it, or a million milliseconds
// after it when `untilMs` is not positive. A screen is recorded after each step, and once more
// after the last, which the dedup drops if nothing changed.
void Play::press(std::uint16_t key, int untilMs) {
    platform::virt::VirtualPlatform& p = parts_->platform;
    const core::Time at = p.now() + 50ms;
    p.press(at, key);
    p.stopAt(at + std::chrono::milliseconds(untilMs > 0 ? untilMs : 1000000));
    while (parts_->loop.step()) parts_->platform.record("after a step");
    parts_->platform.record("after a step");
}

// The live components, changed by the next press.
const core::Components& Play::now() const {
    return parts_->form.components;
}
const std::vector<Screen>& Play::screens() const {
    return parts_->platform.screens;
}
const std::vector<Screen>& Play::pauses() const {
    return parts_->platform.pauses;
}
const std::vector<BoxShown>& Play::boxes() const {
    return parts_->platform.boxes;
}
int Play::errorCount() const {
    return parts_->game.state.errorCount;
}
int Play::altitude() const {
    return parts_->game.state.altitude;
}
// An empty string when the game wrote no symbol file.
std::string Play::symbolFile() const {
    const auto& files = parts_->platform.files();
    const auto file = files.find(std::string(core::texts::kSymbolFile));
    return file == files.end() ? std::string() : file->second;
}
std::vector<std::string> Play::symbols() const {
    std::vector<std::string> all;
    const game::StringList& list = *parts_->game.state.dealSymbolList;
    for (std::size_t i = 0; i < list.count(); ++i) all.push_back(list[i]);
    return all;
}
void Play::failWrites(bool fail) {
    parts_->platform.setWritesFail(fail);
}

// Plays each seed from `from` to `to` inclusive, pressing F3, and returns the first whose symbol
// file has exactly these contents.
std::optional<std::int64_t> seedOf(std::string_view symbolFile, std::int64_t from,
                                   std::int64_t to) {
    for (std::int64_t seed = from; seed <= to; ++seed) {
        Play play(seed);
        play.press(core::vk::F3);
        if (play.symbolFile() == symbolFile) return seed;
    }
    return std::nullopt;
}

// --- Frames of the game's moments -------------------------------------------

Climb climbFrames(int width, int height, const std::vector<draw::Rect>& ignore) {
    // Space is held for 60 seconds of game time; only screens showing ImageL become frames.
    // Altitude is 400 minus the image's top, so a top of 150 is altitude 250, and altitudes[i]
    // belongs to frame i.
    Play play;
    play.press(core::vk::Space, 60000);
    Painter painter(width, height);
    Climb climb{Frames(width, height, ignore), {}};
    for (const Screen& s : play.screens()) {
        core::Form form;
        form.components = s.components;
        if (!form.ImageL().visible) continue;
        const int altitude = 400 - form.ImageL().top;
        climb.frames.add("the climb at altitude " + std::to_string(altitude),
                         painter.paint(s.components));
        climb.altitudes.push_back(altitude);
    }
    return climb;
}

// Collects every distinct pause screen over one flight on time and 63 late ones. Each flight must
// end with two boxes at the fifteenth error, or the whole call fails. errors[i] is the error count
// at frame i's pause; a screen already seen in an earlier flight is not added again.
OffTrack offTrackPauses(int width, int height, const std::vector<draw::Rect>& ignore) {
    Painter painter(width, height);
    OffTrack out{Frames(width, height, ignore), {}};
    std::vector<core::Components> seen;
    const auto fly = [&](const std::function<void(Play&)>& left) {
        Play play;
        left(play);
        if (play.boxes().size() != 2 || play.errorCount() != 15) {
            throw std::logic_error("the headless flight did not land at the fifteenth error");
        }
        for (const Screen& s : play.pauses()) {
            if (std::find(seen.begin(), seen.end(), s.components) != seen.end()) continue;
            seen.push_back(s.components);
            out.frames.add("the pause of error " + std::to_string(s.errorCount),
                           painter.paint(s.components));
            out.errors.push_back(s.errorCount);
        }
    };
    fly([](Play& play) { play.press(core::vk::Left, 60000); });
    // The game run late, from any moment of the drift to the first error
    // (two ticks of each timer), for a little or a long while.
    for (int from = 0; from <= 200; from += 10) {
        for (const int late : {60, 150, 400}) {
            fly([&](Play& play) { play.pressStarved(core::vk::Left, 60000, from, from + late); });
        }
    }
    return out;
}

// For each seed, Left is held for 60 seconds, then F2; only the pauses that follow F2 become
// frames, numbered from 1 within each seed.
Frames replayFrames(int width, int height, std::int64_t from, std::int64_t to,
                    const std::vector<draw::Rect>& ignore) {
    Painter painter(width, height);
    Frames replay(width, height, ignore);
    for (std::int64_t seed = from; seed <= to; ++seed) {
        Play play(seed);
        play.press(core::vk::Left, 60000);
        const std::size_t before = play.pauses().size();
        play.press(core::vk::F2);
        for (std::size_t i = before; i < play.pauses().size(); ++i) {
            replay.add("pair " + std::to_string(i - before + 1) + " of the replay of second " +
                           std::to_string(seed),
                       painter.paint(play.pauses()[i].components));
        }
    }
    return replay;
}

}  // namespace harness
