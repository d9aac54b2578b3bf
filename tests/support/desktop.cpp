// SPDX-License-Identifier: MIT
#include "desktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace harness {
namespace {

// The zero point for nowMs(). It is taken during static initialisation, so every time is counted
// from when the harness program was loaded.
const Clock::time_point kStart = Clock::now();

// Formats with %g, which drops a needless fraction: 2.0 prints as "2" and 0.5 as "0.5", so a
// message reads "waited 2 s".
std::string fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Windows come and go while the tests look at them: a window that has gone
// between two requests is no error of the test's.
int ignoreXErrors(::Display*, XErrorEvent*) {
    // Installed by Desktop's constructor for the whole process. By returning, it lets a request on
    // a vanished window (BadWindow) fail through its own result, such as XGetWindowAttributes
    // returning 0, instead of ending the program in Xlib's default handler.
    return 0;
}

}  // namespace

long long nowMs() {
    // The cast truncates to whole milliseconds since kStart.
    return std::chrono::duration_cast<Ms>(Clock::now() - kStart).count();
}

// --- The process ------------------------------------------------------------

Process::Process(const std::vector<std::string>& command, const std::string& workingDirectory,
                 const std::string& outputFile, const std::vector<std::string>& environment)
    : outputFile_(outputFile) {
    // argv is built before fork. Its pointers borrow `command`'s strings, and execv takes them as
    // char* without writing them.
    if (command.empty()) throw Failure("no program to start");
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    // fork returns the child's pid to the parent, 0 in the child and a negative value when no
    // process could be made.
    pid_ = fork();
    if (pid_ < 0) throw Failure("cannot start " + command[0]);
    if (pid_ == 0) {
        // This is the child from here on. O_TRUNC starts the output file empty on each run, and
        // both stdout and stderr go into it.
        const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The child exits with 127 if it cannot open the output file, enter the directory or start
        // the program. waitForExit then returns 127 as the exit code.
        if (out < 0 || chdir(workingDirectory.c_str()) != 0) _exit(127);
        dup2(out, 1);
        dup2(out, 2);
        close(out);
        // NAME=VALUE sets a variable, a bare NAME takes it away.
        for (const std::string& entry : environment) {
            // Only the child's environment changes, because this runs after fork.
            if (entry.find('=') == std::string::npos) {
                unsetenv(entry.c_str());
            } else {
                // putenv keeps the string itself rather than a copy. The entry lives in the
                // child's copy of `environment` until execv replaces the process image.
                putenv(const_cast<char*>(entry.c_str()));
            }
        }
        // execv does no PATH search, so command[0] must be a path to the program.
        execv(argv[0], argv.data());
        _exit(127);
    }
}

Process::~Process() {
    // running() reaps a process that has already ended. Only a live one is killed, and it is then
    // waited for so no zombie stays behind.
    if (running()) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

bool Process::running() {
    // status_ caches the first reaped status. Once a pid has been reaped, waitpid cannot report it
    // again, so this cache is the only record.
    if (status_) return false;
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child runs. Any result other than the pid,
    // including an error, answers true.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        return false;
    }
    return true;
}

int Process::waitForExit(double seconds) {
    // running() stores status_ when the game ends, so after waitFor returns, status_ holds a
    // value. On timeout, waitFor throws instead.
    waitFor("the game to end", seconds, [&]() -> Seen {
        if (!running()) return fine();
        return "it still runs";
    });
    if (WIFSIGNALED(*status_)) {
        throw Failure("the game died of signal " + std::to_string(WTERMSIG(*status_)));
    }
    return WEXITSTATUS(*status_);
}

std::string Process::state() {
    if (running()) return "it runs";
    // This is reached only when running() is false, which means status_ has been set.
    if (WIFSIGNALED(*status_)) return "it died of signal " + std::to_string(WTERMSIG(*status_));
    return "it ended with exit code " + std::to_string(WEXITSTATUS(*status_));
}

namespace {

// Whether every thread of `pid` has stopped (state T, or t when traced).
bool allStopped(pid_t pid) {
    // Each thread of the process has its own directory under /proc/PID/task.
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    bool any = false;
    // This uses the error_code overload. If the process is gone, the loop runs zero times and
    // `any` stays false.
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "stat");
        std::string stat;
        std::getline(in, stat);
        // "TID (NAME) STATE ...", the name free to hold spaces and brackets.
        const std::size_t close = stat.rfind(')');
        // Skips a line that is empty or too short, as from a thread that ended between the listing
        // and the read.
        if (close == std::string::npos || close + 2 >= stat.size()) continue;
        const char state = stat[close + 2];
        if (state != 'T' && state != 't') return false;
        any = true;
    }
    // If no thread could be read, the result is false, so an empty task list never counts as
    // stopped.
    return any;
}

}  // namespace

void Process::hold() {
    // The check comes first so that SIGSTOP is never sent to a pid that is already reaped.
    if (!running()) throw Failure("the game ended before it could be held: " + state());
    kill(pid_, SIGSTOP);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    // SIGSTOP stops the threads asynchronously. The loop polls every 1 ms for up to 5 s until each
    // thread shows T or t.
    while (!allStopped(pid_)) {
        if (!running()) throw Failure("the game ended while being held: " + state());
        if (Clock::now() > deadline) throw Failure("the game did not stop on SIGSTOP in 5 s");
        std::this_thread::sleep_for(Ms(1));
    }
}

void Process::goOn() {
    // After reaping, the pid may belong to another process, so no signal is sent.
    if (status_) return;
    kill(pid_, SIGCONT);
}

std::size_t Process::unreadBytes() const {
    // pidfd_open gives a handle on the game. pidfd_getfd below copies one of the game's
    // descriptors into this process, so FIONREAD can be asked on the game's own socket.
    const int process = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (process < 0) throw Failure("pidfd_open: " + std::string(std::strerror(errno)));
    std::size_t total = 0;
    std::error_code error;
    const std::filesystem::path fds = "/proc/" + std::to_string(pid_) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        // Only links reading "socket:[...]" count. A link that cannot be read, as for a descriptor
        // closed meanwhile, is skipped.
        if (error || target.rfind("socket:", 0) != 0) continue;
        const int fd = static_cast<int>(
            syscall(SYS_pidfd_getfd, process, std::stoi(entry.path().filename().string()), 0));
        if (fd < 0) {
            const std::string why = std::strerror(errno);
            close(process);
            throw Failure("pidfd_getfd: " + why);
        }
        int unread = 0;
        // The copy shares the game's socket, so FIONREAD reports the game's queue. A failing ioctl
        // adds nothing.
        if (ioctl(fd, FIONREAD, &unread) == 0 && unread > 0)
            total += static_cast<std::size_t>(unread);
        close(fd);
    }
    close(process);
    return total;
}

std::string Process::output() const {
    std::ifstream in(outputFile_);
    std::stringstream text;
    // The whole file is read at each call, so output written since the last call is included.
    text << in.rdbuf();
    return text.str();
}

// --- Waits ------------------------------------------------------------------

void waitFor(std::string_view what, double seconds, const std::function<Seen()>& look,
             Process* game, int pollMs) {
    // Turns fractional seconds into a clock duration: 0.5 becomes 500 ms.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(seconds));
    for (;;) {
        // The look comes first, so a condition that already holds returns without sleeping or
        // checking the deadline.
        Seen seen = look();
        if (!seen) return;
        if (game != nullptr && !game->running()) {
            // What came just before the end counts.
            seen = look();
            if (!seen) return;
            throw Failure("the game ended while waiting for " + std::string(what) +
                          "; last seen: " + *seen);
        }
        // The deadline is checked only after a look, so seconds = 0 still looks exactly once
        // before throwing.
        if (Clock::now() >= deadline) {
            throw Failure("waited " + fixed(seconds) + " s for " + std::string(what) +
                          "; last seen: " + *seen);
        }
        // The pace of looking again, not a guess at how long it takes.
        std::this_thread::sleep_for(Ms(pollMs));
    }
}

void holdFor(std::string_view what, double seconds, const std::function<Seen()>& look) {
    const long long from = nowMs();
    // With seconds = 1.5, until is from + 1500.
    const long long until = from + static_cast<long long>(seconds * 1000);
    for (;;) {
        const long long at = nowMs();
        // Any Seen means the thing that must not happen did happen. The message gives how many
        // milliseconds in it was seen.
        if (const Seen seen = look()) {
            throw Failure("expected " + std::string(what) + " for " + fixed(seconds) +
                          " s, but after " + std::to_string(at - from) + " ms: " + *seen);
        }
        // The look comes before this check, so the last look is taken at or after `until`, and
        // seconds = 0 still looks once.
        if (at >= until) return;
        std::this_thread::sleep_for(Ms(50));
    }
}

// --- The X server -----------------------------------------------------------

Desktop::Desktop() {
    // nullptr makes Xlib use $DISPLAY.
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) throw Failure("cannot open the X display");
    int event = 0, error = 0, major = 0, minor = 0;
    // XTEST is what makes the fake key, button and motion events below possible.
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        throw Failure("the X server has no XTEST extension");
    }
    // The handler is process-wide. It also covers the connections opened by DeliveredKeys.
    XSetErrorHandler(ignoreXErrors);
}

Desktop::~Desktop() {
    XCloseDisplay(display_);
}

void Desktop::sync() {
    // XSync sends all pending requests and waits until the server has handled them, so a following
    // look or query sees their effect.
    XSync(display_, False);
}

Atom Desktop::atom(std::string_view name) {
    // only_if_exists = False creates the atom when needed, so the result is never None.
    return XInternAtom(display_, std::string(name).c_str(), False);
}

draw::Rect Desktop::screen() const {
    // The root window's size on the default screen. look() requires its area to lie inside it.
    const int s = DefaultScreen(display_);
    return {0, 0, DisplayWidth(display_, s), DisplayHeight(display_, s)};
}

bool Desktop::managed() const {
    // A window manager owns the WM_S<screen> selection. Only screen 0 is checked here.
    const Atom selection = XInternAtom(display_, "WM_S0", False);
    return XGetSelectionOwner(display_, selection) != None;
}

std::string Desktop::nameOf(Window window) {
    // _NET_WM_NAME (UTF-8) is tried first, then WM_NAME. A length of 1024 longs reads up to 4096
    // bytes.
    for (const Atom property : {atom("_NET_WM_NAME"), Atom{XA_WM_NAME}}) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window, property, 0, 1024, False, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success &&
            data != nullptr) {
            // With format 8, count is the byte count. Data in any other format is freed and the
            // next property is tried.
            std::string name(reinterpret_cast<char*>(data), count);
            XFree(data);
            if (format == 8) return name;
        }
    }
    return {};
}

bool Desktop::viewable(Window window) {
    XWindowAttributes attributes{};
    // IsViewable holds only when the window and all its ancestors are mapped.
    return XGetWindowAttributes(display_, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

void Desktop::findIn(Window parent, const std::function<bool(const std::string&)>& wanted,
                     std::optional<Window>& found) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // XQueryTree fails for a window that has gone; its subtree is then skipped without error.
    if (XQueryTree(display_, parent, &root, &up, &children, &count) == 0) return;
    // Topmost first: the window a player sees.
    for (unsigned int i = count; i-- > 0 && !found;) {
        const Window child = children[i];
        // The children of an unviewable window are not searched either.
        if (!viewable(child)) continue;
        if (wanted(nameOf(child))) {
            found = child;
        } else {
            // A window that matched is not searched below. Only a window that did not match is
            // descended into.
            findIn(child, wanted, found);
        }
    }
    if (children != nullptr) XFree(children);
}

std::optional<Window> Desktop::find(std::string_view caption) {
    std::optional<Window> found;
    findIn(
        DefaultRootWindow(display_), [&](const std::string& name) { return name == caption; },
        found);
    // names_ remembers the caption so client() can name the window if it later disappears.
    if (found) names_[*found] = caption;
    return found;
}

std::vector<std::string> Desktop::shown() {
    std::vector<std::string> names;
    std::optional<Window> none;
    // Collects every name and takes none, so the walk goes through the whole tree.
    findIn(
        DefaultRootWindow(display_),
        [&](const std::string& name) {
            // Returning false makes findIn descend into every viewable window. Names come depth
            // first, topmost first, and unnamed windows are still searched below.
            if (!name.empty()) names.push_back(name);
            return false;
        },
        none);
    return names;
}

Window Desktop::waitForWindow(std::string_view caption, double seconds, Process* game) {
    std::optional<Window> window;
    const std::string what = "a window named '" + std::string(caption) + "'";
    waitFor(
        what, seconds,
        [&]() -> Seen {
            // The search runs again at each poll. `window` keeps the result of the last search.
            window = find(caption);
            if (window) return fine();
            std::string others;
            for (const std::string& name : shown())
                others += (others.empty() ? "'" : ", '") + name + "'";
            return "no such window; the windows shown: " + (others.empty() ? "none" : others) +
                   (lastPress_.empty() ? "" : "; " + lastPress_);
        },
        game);
    // waitFor returns only after the look gave fine(), which happens only when find set `window`.
    return *window;
}

void Desktop::waitForGone(std::string_view caption, double seconds, Process* game) {
    const std::string what = "the window '" + std::string(caption) + "' to go";
    waitFor(
        what, seconds,
        [&]() -> Seen {
            // The window counts as gone once no viewable window carries exactly this caption,
            // whether it was destroyed, unmapped or renamed.
            if (!find(caption)) return fine();
            return "it is shown";
        },
        game);
}

draw::Rect Desktop::client(Window window) {
    XWindowAttributes attributes{};
    // A zero result means the window no longer exists. The message includes the caption if find()
    // ever found this window.
    if (XGetWindowAttributes(display_, window, &attributes) == 0) {
        const auto name = names_.find(window);
        throw Failure("the window " +
                      (name != names_.end() ? "'" + name->second + "' " : std::string()) +
                      std::to_string(window) + " is gone");
    }
    int x = 0, y = 0;
    Window child = 0;
    // The window's (0, 0) translated to the root gives its inner origin beneath any frame. The
    // width and height exclude its border.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

draw::Rect Desktop::frame(Window window) {
    // The ancestor just below the root is the window manager's frame.
    Window top = window;
    // Climbs until the parent is the root. Without a window manager, the client is itself a child
    // of the root, so top stays `window`.
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display_, top, &root, &parent, &children, &count) == 0) break;
        if (children != nullptr) XFree(children);
        if (parent == root || parent == 0) break;
        top = parent;
    }
    // client(top) gives the inside of the frame, and the border is added around it: inner {100,
    // 50, 640, 480} with border 2 gives {98, 48, 644, 484}.
    const draw::Rect inner = client(top);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, top, &attributes);
    // The frame's own border, if it has one, belongs to it.
    const int border = attributes.border_width;
    return {inner.x - border, inner.y - border, inner.w + 2 * border, inner.h + 2 * border};
}

std::optional<std::array<long, 4>> Desktop::frameExtents(Window window) {
    const std::vector<long> values = cardinals(window, "_NET_FRAME_EXTENTS");
    // Any count other than four, including a property missing or not in format 32, gives nullopt.
    if (values.size() != 4) return std::nullopt;
    return std::array<long, 4>{values[0], values[1], values[2], values[3]};
}

draw::PixelBuffer Desktop::look(draw::Rect area) {
    const draw::Rect inside = draw::intersect(area, screen());
    // XGetImage on the root needs the rectangle to lie wholly on the screen, so any overhang is
    // refused here.
    if (inside != area) throw Failure("a look outside the screen");
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), area.x, area.y,
                  static_cast<unsigned>(area.w), static_cast<unsigned>(area.h), AllPlanes, ZPixmap);
    if (image == nullptr) throw Failure("cannot read the screen");
    draw::PixelBuffer pixels(area.w, area.h);
    // When the image is 32-bit, little-endian and 0xRRGGBB by its masks, whole rows are copied.
    // Otherwise each pixel is read with XGetPixel.
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                        image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
                        image->byte_order == LSBFirst;
    for (int y = 0; y < area.h; ++y) {
        std::uint32_t* row = pixels.row(y);
        if (direct) {
            // bytes_per_line can exceed w * 4 because of row padding, so each row's start is found
            // through it.
            std::memcpy(row, image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line,
                        static_cast<std::size_t>(area.w) * 4);
            // The top byte of a 32-bit pixel is not colour, so it is cleared, as in the other
            // path.
            for (int x = 0; x < area.w; ++x) row[x] &= 0xFFFFFF;
        } else {
            for (int x = 0; x < area.w; ++x) {
                row[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
            }
        }
    }
    XDestroyImage(image);
    return pixels;
}

KeyCode Desktop::keycode(std::string_view key) {
    // XStringToKeysym takes names such as "Return". It gives NoSymbol for an unknown name, and
    // XKeysymToKeycode gives 0 when the current keymap has no key for the symbol.
    const KeySym symbol = XStringToKeysym(std::string(key).c_str());
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display_, symbol);
    if (code == 0) throw Failure("no key '" + std::string(key) + "' on this keyboard");
    return code;
}

void Desktop::press(std::string_view key) {
    // A press without a release. While the key is held, the server makes the repeats.
    XTestFakeKeyEvent(display_, keycode(key), True, CurrentTime);
    ++keyEvents_;
    sync();
    // This is recorded after sync, so it names the keyboard's owner once the server has handled
    // the press.
    lastPress_ = std::string(key) + " pressed with the keyboard on " + keyboardOwner();
}

void Desktop::release(std::string_view key) {
    XTestFakeKeyEvent(display_, keycode(key), False, CurrentTime);
    ++keyEvents_;
    sync();
}

void Desktop::tap(std::string_view key) {
    const KeyCode code = keycode(key);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    // Press and release go out back to back, with one sync for both.
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    keyEvents_ += 2;
    sync();
    lastPress_ = std::string(key) + " typed with the keyboard on " + keyboardOwner();
}

void Desktop::type(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        const KeyCode code = keycode(key);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        keyEvents_ += 2;
        // XFlush sends each key without a round trip, keeping the order. One sync at the end waits
        // for all of them.
        XFlush(display_);
    }
    sync();
}

void Desktop::movePointer(int x, int y) {
    // Absolute motion to root (x, y) on the default screen.
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    sync();
}

void Desktop::click(int x, int y) {
    movePointer(x, y);
    // Button 1 is the left button. A sync between press and release makes the server handle the
    // press first.
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    sync();
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    sync();
}

void Desktop::pointerOver(Window window) {
    const draw::Rect area = client(window);
    // Integer halving: a client 641 wide at x 10 puts the pointer at x 330.
    movePointer(area.x + area.w / 2, area.y + area.h / 2);
}

void Desktop::requestClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    // A WM_PROTOCOLS message carrying WM_DELETE_WINDOW; the window's program decides what to do
    // with it.
    event.xclient.message_type = atom("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(atom("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask delivers the event to the client that created the window.
    XSendEvent(display_, window, False, NoEventMask, &event);
    sync();
}

std::vector<Window> Desktop::underPointer(Window top) {
    std::vector<Window> chain{top};
    for (Window w = top;;) {
        Window root = 0, child = 0;
        int rx = 0, ry = 0, x = 0, y = 0;
        unsigned mask = 0;
        // XQueryPointer's child is the child of w holding the pointer, or None at the deepest
        // window. It also fails when the pointer is on another screen.
        if (!XQueryPointer(display_, w, &root, &child, &rx, &ry, &x, &y, &mask) || child == None)
            break;
        chain.push_back(child);
        w = child;
    }
    return chain;
}

Window Desktop::inputFocus() {
    Window focused = 0;
    int revert = 0;
    // The revert mode is not needed here.
    XGetInputFocus(display_, &focused, &revert);
    return focused;
}

bool Desktop::keyboardFollowsPointer() {
    const Window focused = inputFocus();
    return focused == PointerRoot;
}

Window Desktop::namedUnderPointer() {
    Window named = 0;
    // The last named window in the chain, which is the deepest one, wins.
    for (const Window w : underPointer(DefaultRootWindow(display_)))
        if (!nameOf(w).empty()) named = w;
    return named;
}

std::string Desktop::keyboardOwner() {
    if (keyboardFollowsPointer()) {
        const Window under = namedUnderPointer();
        return under != 0 ? "'" + nameOf(under) + "' (under the pointer)" : "no window";
    }
    // focus() climbs from the focused window to the named client.
    const Window owner = focus();
    if (owner == 0) return "no window";
    const std::string name = nameOf(owner);
    return name.empty() ? "an unnamed window" : "'" + name + "'";
}

Window Desktop::focus() {
    const Window focused = inputFocus();
    // None and PointerRoot are not windows, so neither names an owner.
    if (focused == None || focused == PointerRoot) return 0;
    // The focus may sit on a child of the client (SDL's input window) or on
    // the frame: the client is the named window on the way up or down.
    for (Window w = focused; w != 0;) {
        if (!nameOf(w).empty()) return w;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display_, w, &root, &parent, &children, &count) == 0) break;
        if (children != nullptr) XFree(children);
        // The climb stops below the root. If no named window is met on the way, the focused window
        // itself is returned.
        if (parent == root) break;
        w = parent;
    }
    return focused;
}

DeliveredKeys::DeliveredKeys(Window ownedWindow) {
    // RECORD uses two connections: control_ creates and disables the context, while data_ carries
    // the recorded data once enabled and is used for nothing else.
    control_ = XOpenDisplay(nullptr);
    data_ = XOpenDisplay(nullptr);
    if (control_ == nullptr || data_ == nullptr) throw Failure("cannot open the X display");
    int major = 0, minor = 0;
    if (!XRecordQueryVersion(control_, &major, &minor)) {
        throw Failure("the X server has no RECORD extension");
    }
    XRecordRange* range = XRecordAllocRange();
    if (range == nullptr) throw Failure("cannot allocate a record range");
    // KeyPress and KeyRelease are adjacent event codes, so this range holds exactly those two.
    range->delivered_events.first = KeyPress;
    range->delivered_events.last = KeyRelease;
    // A client spec is a resource ID. The server records for the client that owns that window, so
    // all of that client's windows are covered.
    XRecordClientSpec client = ownedWindow;
    context_ = XRecordCreateContext(control_, 0, &client, 1, &range, 1);
    XFree(range);
    if (context_ == 0) throw Failure("cannot record the keys delivered to the game");
    // The sync makes sure the context exists on the server before data_ enables it.
    XSync(control_, False);
    const auto take = [](XPointer self, XRecordInterceptData* data) {
        // data_len counts 4-byte units. In the wire event, byte 0 is the type, with bit 0x80 set
        // for events sent by SendEvent, and byte 1 is the keycode.
        if (data->category == XRecordFromServer && data->data_len * 4 >= 2) {
            const unsigned char* wire = data->data;
            const int type = wire[0] & 0x7F;
            if (type == KeyPress || type == KeyRelease) {
                // `self` is the `this` passed when enabling. The callback runs inside
                // XRecordProcessReplies, on the thread that calls keys().
                reinterpret_cast<DeliveredKeys*>(self)->keys_.push_back(
                    {type == KeyPress, wire[1]});
            }
        }
        // Every intercepted block is freed, including those that are not events.
        XRecordFreeData(data);
    };
    // `this` is handed to the server's callbacks, so the object must stay where it is; copying is
    // deleted.
    if (!XRecordEnableContextAsync(data_, context_, take, reinterpret_cast<XPointer>(this))) {
        throw Failure("cannot start recording the keys delivered to the game");
    }
}

DeliveredKeys::~DeliveredKeys() {
    // Disabling on control_ ends the recording on data_. The sync waits for the server before the
    // context is freed.
    XRecordDisableContext(control_, context_);
    XSync(control_, False);
    XRecordFreeContext(control_, context_);
    XCloseDisplay(data_);
    XCloseDisplay(control_);
}

const std::vector<DeliveredKeys::Key>& DeliveredKeys::keys() {
    // A round trip on the server's side first: what it delivered before now
    // is recorded by the time the answer comes.
    XSync(control_, False);
    // Handles the replies already on data_ without blocking, calling `take` for each one.
    XRecordProcessReplies(data_);
    return keys_;
}

void Desktop::hideAndShow(Window window) {
    // Waits up to 10 s for the viewable state to change, checking every 20 ms.
    const auto waitViewable = [&](bool shown) {
        waitFor(shown ? "the window shown again" : "the window hidden", 10, [&]() -> Seen {
            if (viewable(window) == shown) return fine();
            return shown ? "it is hidden" : "it is shown";
        });
    };
    if (managed()) {
        // XIconifyWindow asks the window manager, through the root, to minimise the window.
        XIconifyWindow(display_, window, DefaultScreen(display_));
        sync();
        waitViewable(false);
        // A click on its entry in a task bar: the window manager restores it
        // and gives it the keyboard.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        // By EWMH, this request goes to the root with these two masks so the window manager
        // receives it.
        event.xclient.message_type = atom("_NET_ACTIVE_WINDOW");
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;  // from a pager
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, DefaultRootWindow(display_), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        sync();
        waitViewable(true);
    } else {
        // Without a window manager, the window is unmapped and mapped again directly.
        XUnmapWindow(display_, window);
        sync();
        waitViewable(false);
        XMapWindow(display_, window);
        sync();
        waitViewable(true);
        // Without a window manager nobody else gives it the keyboard back.
        XSetInputFocus(display_, window, RevertToParent, CurrentTime);
        sync();
    }
}

void Desktop::setResources(const std::string& resources) {
    // Replaces the root's RESOURCE_MANAGER property whole. Programs started afterwards read the
    // new resources.
    XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
    sync();
}

void Desktop::resize(Window window, int width, int height) {
    // A window manager may intercept and change this request. Nothing here waits for the new size
    // to appear.
    XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    sync();
}

std::vector<std::string> Desktop::atoms(Window window, std::string_view property) {
    std::vector<std::string> names;
    // Each value of an atom-list property is an atom ID. An ID the server cannot name is skipped.
    for (const long value : cardinals(window, property)) {
        char* name = XGetAtomName(display_, static_cast<Atom>(value));
        if (name != nullptr) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

std::vector<long> Desktop::cardinals(Window window, std::string_view property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // Reads up to 1 << 20 longs. Xlib returns format-32 data as an array of long, so the cast
    // below matches how the data is stored.
    if (XGetWindowProperty(display_, window, atom(property), 0, 1 << 20, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            const long* longs = reinterpret_cast<const long*>(data);
            values.assign(longs, longs + count);
        }
        XFree(data);
    }
    return values;
}

std::optional<Window> Desktop::transientFor(Window window) {
    Window owner = None;
    // A missing hint or an owner of None gives nullopt.
    if (XGetTransientForHint(display_, window, &owner) == 0 || owner == None) return std::nullopt;
    return owner;
}

std::array<std::string, 2> Desktop::windowClass(Window window) {
    XClassHint hint{};
    std::array<std::string, 2> names;
    if (XGetClassHint(display_, window, &hint) == 0) return names;
    // Comma operator: the string is copied first, then Xlib's copy is freed.
    if (hint.res_name != nullptr) names[0] = hint.res_name, XFree(hint.res_name);
    if (hint.res_class != nullptr) names[1] = hint.res_class, XFree(hint.res_class);
    return names;
}

std::array<int, 4> Desktop::sizeHints(Window window) {
    XSizeHints hints{};
    long supplied = 0;
    std::array<int, 4> sizes{};
    if (XGetWMNormalHints(display_, window, &hints, &supplied) == 0) return sizes;
    // Sizes whose flag is not set stay 0.
    if (hints.flags & PMinSize) sizes[0] = hints.min_width, sizes[1] = hints.min_height;
    if (hints.flags & PMaxSize) sizes[2] = hints.max_width, sizes[3] = hints.max_height;
    return sizes;
}

}  // namespace harness
