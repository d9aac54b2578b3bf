// SPDX-License-Identifier: MIT
// The window cases of the Windows game alone, run by Wine (WF_WINE, set by
// tests/windows/wine_window.sh): what Windows decides and X11 does not. A
// read-only string.txt that Windows refuses to replace, the screen's scale as
// Windows players set it, and the installer with its shortcut, its entry
// among the installed apps and its uninstaller. The game's pictures are
// compared exactly with the renderer's, as in the other window cases.
#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "window_test.h"

namespace window_test {
namespace {

void requireWine(const WindowTest& t) {
    if (!t.wine) throw Failure("a case of the Windows game under Wine, and WF_WINE is not set");
}

// Runs one of Wine's own programs (reg, cmd, winepath) and returns what it
// printed, its lines ended by LF; fails on an exit code other than 0.
std::string wineTool(WindowTest& t, const std::string& program,
                     const std::vector<std::string>& arguments) {
    const Ran ran = t.run(t.command(program, arguments));
    if (ran.exitCode != 0) {
        throw Failure(program + " " + (arguments.empty() ? "" : arguments[0]) + " ended with " +
                      std::to_string(ran.exitCode) + ": " + ran.output);
    }
    std::string text;
    for (const char c : ran.output)
        if (c != '\r') text += c;
    return text;
}

// The first line of `text`.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Ends Wine's server: the next program starts a new one, which reads the
// registry afresh.
void stopWineServer(WindowTest& t) {
    t.run({t.wine->server(), "-k"});
}

// The screen's scale as a Windows player sets it: the LogPixels of the user's desktop.
void setDpi(WindowTest& t, int dpi) {
    wineTool(t, "reg",
             {"add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
              std::to_string(dpi), "/f"});
    stopWineServer(t);
}

// The game's client area is that of a 622 x 541 window with a Windows frame
// taken from it, both times the screen's `scale`.
void expectClientInFrame(const Rect& area, double scale, const std::string& what) {
    using draw::devicePixelsFor;
    if (area.w < devicePixelsFor(core::Form::kClientWidth, scale) ||
        area.w > devicePixelsFor(core::Form::kWidth, scale) ||
        area.h < devicePixelsFor(core::Form::kClientHeight, scale) ||
        area.h > devicePixelsFor(core::Form::kHeight, scale)) {
        throw Failure(what + ": a client area of " + str(area) +
                      ", not that of a 622 x 541 window times " + std::to_string(scale));
    }
}

// The strings a Windows shortcut (.lnk) keeps as UTF-16, from their drive
// letter on ("C:\..."): the program, its working folder and its icon.
std::vector<std::string> shortcutPaths(const std::string& bytes) {
    std::vector<std::string> paths;
    std::string run;
    const auto end = [&] {
        static const std::regex drive(R"([A-Z]:\\.*)");
        std::smatch m;
        if (std::regex_search(run, m, drive)) paths.push_back(m.str());
        run.clear();
    };
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const auto low = static_cast<unsigned char>(bytes[at]);
        if (bytes[at + 1] == 0 && low >= 0x20 && low < 0x7F) {
            run += static_cast<char>(low);
        } else {
            end();
        }
    }
    end();
    return paths;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The installed files below `dir`, as paths relative to it, sorted.
std::vector<std::string> filesBelow(const fs::path& dir) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), dir).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

const char* const kUninstallKey =
    "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Weihnachtsflug";

// The value `name` of the game's entry among the installed apps, if there is one.
std::optional<std::string> entryValue(WindowTest& t, const std::string& name) {
    const Ran ran = t.run(t.command("reg", {"query", kUninstallKey, "/v", name}));
    if (ran.exitCode != 0) return std::nullopt;
    const std::regex line("^\\s*" + name + "\\s+REG_[A-Z_]+\\s*(.*?)\\r?$");
    std::istringstream lines(ran.output);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (std::regex_match(l, m, line)) return m[1].str();
    }
    return std::nullopt;
}

long long msSince(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 from)
        .count();
}

}  // namespace

// On a screen as large as the scales of 200 % and 150 % come with.
const char* const kWineLargeScreen = "wine env=WF_XVFB_SCREEN=2560x1440x24";
// The installer's game, where the build makes one.
const char* const kWineInstaller = "wine game=installer";

const Cases& wineCases() {
    static const Cases all{
        {"wine-export-read-only",
         {kWine,
          [](WindowTest& t) {
              // A read-only string.txt is not replaced: the error box says so,
              // the file keeps its content, nothing is left beside it, and the
              // game goes on. Writable again, it is replaced by the deal.
              requireWine(t);
              const std::string old = "old list\r\nkeep me\r\n";
              std::ofstream(t.symbolFile(), std::ios::binary) << old;
              fs::permissions(
                  t.symbolFile(),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
              const Window w = t.startPlaying();
              t.desk.tap("F3");
              const Window box = t.waitForBox(kErrorBox, 10);
              t.expectBox(box, texts::errorBoxText(texts::cannotCreate(texts::kSymbolFile)), true,
                          "the error box");
              t.desk.tap("Return");
              t.desk.waitForGone(kErrorBox, 10, t.game.get());
              if (readFile(t.symbolFile()) != old) throw Failure("string.txt was changed");
              harness::GameRun::expectOnly(t.symbolFile());
              // The loop goes on: the space bar (the second key of the entry) climbs.
              const harness::Climb climb = t.climb(w);
              t.desk.tap("space");
              t.waitForFrame(w, climb.frames, "a climb after the error", 10);
              fs::permissions(t.symbolFile(), fs::perms::owner_write, fs::perm_options::add);
              t.desk.tap("F3");
              t.waitForFile(t.symbolFile(), 96, 10, "string.txt replaced by the deal");
              t.expectDeal(t.symbolFile());
              t.close(w);
              t.expectExitZero(10);
          }}},
        {"wine-dpi",
         {kWineLargeScreen,
          [](WindowTest& t) {
              // The screen scaled 125 % to 200 % (LogPixels 120 to 192, on a
              // screen as large as such scales come with): the boxes and the
              // window grow by the scale, the window's frame Windows' own,
              // every pixel a square of 2 x 2 at 200 %, sharp bilinear at the
              // fractions. The box is the renderer's for a screen as wide in
              // game pixels. Each run plays from the introduction box to the
              // start scene. The prefix is left at its own 96 DPI (100 %,
              // where the other cases run).
              requireWine(t);
              struct Restore {
                  WindowTest& t;
                  ~Restore() {
                      try {
                          t.game.reset();
                          setDpi(t, 96);
                      } catch (const std::exception& e) {
                          std::fprintf(stderr, "cannot set the DPI back to 96: %s\n", e.what());
                      }
                  }
              } restore{t};
              for (const int dpi : {120, 144, 168, 192}) {
                  const double scale = dpi / 96.0;
                  const std::string at = " at " + std::to_string(dpi) + " DPI";
                  setDpi(t, dpi);
                  t.start();
                  const Window box = t.waitForIntro();
                  t.expectIntroAtScale(box, scale, at);
                  const Rect boxArea = t.desk.client(box);
                  t.desk.tap("Return");
                  const Window w = t.desk.waitForWindow(kMain, 10, t.game.get());
                  t.expectStartAtScale(w, scale, at);
                  const Rect area = t.desk.client(w);
                  expectClientInFrame(area, scale, "at " + std::to_string(dpi) + " DPI");
                  // Centred across the screen (the caption makes the frame
                  // uneven only from top to bottom).
                  const Rect screen = t.desk.screen();
                  if (std::abs((area.x + area.right()) - screen.w) > 2) {
                      throw Failure("the window" + at + " is not centred: " + str(area));
                  }
                  std::printf("at %d DPI: the box %dx%d and the window %dx%d screen pixels\n", dpi,
                              boxArea.w, boxArea.h, area.w, area.h);
                  t.close(w);
                  t.expectExitZero(10);
                  stopWineServer(t);
              }
          }}},
        {"wine-installer",
         {kWineInstaller,
          [](WindowTest& t) {
              // The installer (GAME names it): silent, for this user alone,
              // into the local programs folder, with a Start-menu entry and an
              // entry among the installed apps. The game started as the
              // shortcut starts it plays to F3, which writes string.txt into
              // its folder. The silent uninstaller removes every file, the
              // shortcut and the entry, and leaves the player's string.txt
              // (and so the folder).
              requireWine(t);
              const auto unixPath = [&](const std::string& windows) {
                  return fs::path(firstLine(wineTool(t, "winepath", {"-u", windows})));
              };
              const auto variable = [&](const std::string& name) {
                  return firstLine(wineTool(t, "cmd", {"/c", "echo %" + name + "%"}));
              };
              const std::string windowsDir =
                  variable("LOCALAPPDATA") + "\\Programs\\Weihnachtsflug";
              const std::string startMenu =
                  variable("APPDATA") + "\\Microsoft\\Windows\\Start Menu\\Programs";
              const fs::path dir = unixPath(windowsDir);
              const fs::path shortcut = unixPath(startMenu + "\\Weihnachtsflug.lnk");
              if (dir.empty() || shortcut.empty())
                  throw Failure("no user folders in the Wine prefix");
              if (fs::exists(dir))
                  throw Failure(dir.string() + " is there before the installation");

              auto started = std::chrono::steady_clock::now();
              const Ran installed = t.run(t.command(t.gamePath(), {"/S"}), 120);
              const long long installMs = msSince(started);
              if (installed.exitCode != 0)
                  throw Failure("the installer ended with " + std::to_string(installed.exitCode));
              const std::string files = joined(filesBelow(dir));
              const std::string expected =
                  "LICENSE.txt README.txt licenses/GPL-2.txt licenses/Liberation-Fonts.txt "
                  "licenses/SDL2.txt uninstall.exe weihnachtsflug.exe";
              if (files != expected) throw Failure("installed: " + files);
              if (!fs::is_regular_file(shortcut)) throw Failure("no shortcut in the Start menu");

              // The shortcut names the game, its folder as the working
              // folder, and the game's icon.
              std::string target, folder;
              const std::vector<std::string> paths = shortcutPaths(readFile(shortcut));
              for (const std::string& p : paths) {
                  const bool program = lower(p).ends_with(".exe");
                  std::string& slot = program ? target : folder;
                  if (slot.empty()) slot = p;
              }
              if (lower(target) != lower(windowsDir + "\\weihnachtsflug.exe"))
                  throw Failure("the shortcut starts '" + target + "': " + joined(paths));
              if (lower(folder) != lower(windowsDir))
                  throw Failure("the shortcut starts the game in '" + folder +
                                "': " + joined(paths));

              // The entry among the installed apps.
              std::smatch version;
              const std::string readme = readFile(dir / "README.txt");
              if (!std::regex_search(readme, version, std::regex("^Weihnachtsflug ([0-9.]+) ")))
                  throw Failure("no version in README.txt");
              const std::vector<std::pair<std::string, std::string>> entry{
                  {"DisplayName", "Weihnachtsflug"},
                  {"DisplayIcon", windowsDir + "\\weihnachtsflug.exe,0"},
                  {"DisplayVersion", version[1].str()},
                  {"Publisher", "Tovald Brennhag"},
                  {"UninstallString", "\"" + windowsDir + "\\uninstall.exe\""},
                  {"QuietUninstallString", "\"" + windowsDir + "\\uninstall.exe\" /S"},
              };
              for (const auto& [name, value] : entry) {
                  const auto got = entryValue(t, name);
                  if (got != value) {
                      throw Failure("the entry's " + name + " is " +
                                    (got ? "'" + *got + "'" : "missing") + ", not '" + value + "'");
                  }
              }
              std::uintmax_t bytes = 0;
              for (const std::string& f : filesBelow(dir))
                  if (f != "uninstall.exe") bytes += fs::file_size(dir / f);
              const long long kib = static_cast<long long>((bytes + 1023) / 1024);
              const auto size = entryValue(t, "EstimatedSize");
              const long long estimated = size ? std::stoll(*size, nullptr, 0) : -1;
              if (estimated < kib - 8 || estimated > kib + 8) {
                  throw Failure("EstimatedSize is " + std::to_string(estimated) +
                                " KiB, the files are " + std::to_string(kib) + " KiB");
              }

              // The game as the shortcut starts it (its program, in its
              // folder), played to F3.
              t.startIn(target, unixPath(folder));
              t.waitForIntro();
              t.desk.tap("Return");
              const Window w = t.waitForMain();
              t.expectShows(w, WindowTest::startScene(), "the start scene");
              t.desk.tap("F3");
              const fs::path written = dir / std::string(texts::kSymbolFile);
              t.waitForFile(written, 96, 10, "string.txt in the game's folder");
              t.expectDeal(written, false);
              const std::string deal = readFile(written);
              t.close(w);
              t.expectExitZero(10);

              // Uninstalled silently: the uninstaller goes on from a copy of
              // itself, so its end shows in what it removes.
              started = std::chrono::steady_clock::now();
              const Ran uninstalled = t.run(t.command((dir / "uninstall.exe").string(), {"/S"}));
              if (uninstalled.exitCode != 0) {
                  throw Failure("the uninstaller ended with " +
                                std::to_string(uninstalled.exitCode));
              }
              harness::waitFor(
                  "the uninstaller to remove everything but string.txt", 30,
                  [&]() -> Seen {
                      std::vector<std::string> left;
                      for (const auto& e : fs::recursive_directory_iterator(dir))
                          left.push_back(fs::relative(e.path(), dir).string());
                      std::sort(left.begin(), left.end());
                      if (left != std::vector<std::string>{std::string(texts::kSymbolFile)})
                          return "left: " + joined(left);
                      if (fs::exists(shortcut)) return "the shortcut stays";
                      if (entryValue(t, "DisplayName")) return "the entry stays";
                      return harness::fine();
                  },
                  nullptr, 200);
              const long long uninstallMs = msSince(started);
              if (readFile(written) != deal) throw Failure("the uninstaller changed string.txt");
              if (t.run(t.command("reg", {"query", kUninstallKey})).exitCode == 0)
                  throw Failure("the entry among the installed apps stays");
              std::printf("installer %ju bytes: installed in %lld ms, uninstalled in %lld ms\n",
                          static_cast<std::uintmax_t>(fs::file_size(t.gamePath())), installMs,
                          uninstallMs);
              fs::remove_all(dir);
          }}},
    };
    return all;
}

}  // namespace window_test
