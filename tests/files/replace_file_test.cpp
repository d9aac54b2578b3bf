// SPDX-License-Identifier: MIT
// F3 on the real disk, through the desktop's writer. When the disk refuses the
// new string.txt (a read-only file system, a full disk, no inode left, a file
// size limit, a read-only string.txt), the error box shows
// "Datei string.txt kann nicht erstellt werden.", the string.txt already there
// keeps its content, no temporary file stays behind, the next key is handled,
// and once the fault is gone F3 writes the deal.
//
// The first three use a small tmpfs mounted on the test's directory, in a
// mount namespace of the test's own when the kernel allows one, and are
// skipped where mounting is not allowed. The size limit needs no mount.
#include "platform/sdl/replace_file.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

#include "core/keys.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace vk = core::vk;
constexpr char kOldContent[] = "old list\r\nkeep me\r\n";
constexpr char kError[] = "Datei string.txt kann nicht erstellt werden.";

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs an action when it leaves scope, unless it ran before.
class Undo {
  public:
    Undo() = default;
    explicit Undo(std::function<void()> action) : action_(std::move(action)) {}
    Undo(Undo&& other) noexcept : action_(std::exchange(other.action_, nullptr)) {}
    Undo& operator=(Undo&& other) noexcept {
        run();
        action_ = std::exchange(other.action_, nullptr);
        return *this;
    }
    ~Undo() { run(); }
    void run() {
        if (action_) std::exchange(action_, nullptr)();
    }

  private:
    std::function<void()> action_;
};

// A tmpfs mounted on `dir` for the guard's lifetime.
class Tmpfs {
  public:
    Tmpfs(fs::path dir, std::string options) : dir_(std::move(dir)), options_(std::move(options)) {
        if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options_.c_str()) != 0) error_ = errno;
    }
    Tmpfs(const Tmpfs&) = delete;
    Tmpfs& operator=(const Tmpfs&) = delete;
    ~Tmpfs() {
        if (error_ != 0) return;
        if (::umount2(dir_.c_str(), 0) != 0) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    int error() const { return error_; }
    bool setReadOnly(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", dir_.c_str(), "tmpfs", flags, options_.c_str()) == 0;
    }

  private:
    fs::path dir_;
    std::string options_;
    int error_ = 0;
};

// Fills the file system under `dir` with files named filler-N; they go with the undo.
Undo fill(const fs::path& dir, bool inodes) {
    int made = 0;
    for (;; ++made) {
        std::FILE* f = std::fopen((dir / ("filler-" + std::to_string(made))).c_str(), "wb");
        if (f == nullptr) break;  // no inode left
        bool full = false;
        if (!inodes) {
            static const std::string block(4096, 'x');
            while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
            }
            full = true;
        }
        std::fclose(f);
        if (full || made > 10000) break;
    }
    return Undo([dir, made] {
        for (int n = 0; n <= made; ++n) fs::remove(dir / ("filler-" + std::to_string(n)));
    });
}

struct Fault {
    const char* name;
    const char* mountOptions;  // nullptr: no mount needed
    // Makes the disk refuse the file; the returned undo takes the fault away.
    std::function<Undo(const fs::path& dir, Tmpfs* mount)> inject;
};

void PrintTo(const Fault& fault, std::ostream* os) {
    *os << fault.name;
}

const Fault kFaults[] = {
    {"ReadOnlyFileSystem", "size=64k",
     [](const fs::path&, Tmpfs* mount) {
         EXPECT_TRUE(mount->setReadOnly(true)) << std::strerror(errno);
         return Undo([mount] { EXPECT_TRUE(mount->setReadOnly(false)) << std::strerror(errno); });
     }},
    {"FullDisk", "size=64k", [](const fs::path& dir, Tmpfs*) { return fill(dir, false); }},
    {"NoInodeLeft", "size=64k,nr_inodes=16",
     [](const fs::path& dir, Tmpfs*) { return fill(dir, true); }},
    // Without a mount: string.txt made read-only by its owner is not replaced,
    // as creating over it fails on Windows.
    {"ReadOnlyFile", nullptr,
     [](const fs::path& dir, Tmpfs*) {
         fs::permissions(dir / "string.txt",
                         fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
         return Undo([dir] {
             fs::permissions(dir / "string.txt", fs::perms::owner_write, fs::perm_options::add);
         });
     }},
    // Without a mount: a file size limit of 0 bytes; with SIGXFSZ ignored the
    // write fails with EFBIG, as it does on a disk that takes no more data.
    {"FileSizeLimit", nullptr,
     [](const fs::path&, Tmpfs*) {
         rlimit old{};
         ::getrlimit(RLIMIT_FSIZE, &old);
         const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
         rlimit none = old;
         none.rlim_cur = 0;
         EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0) << std::strerror(errno);
         return Undo([old, oldHandler] {
             ::setrlimit(RLIMIT_FSIZE, &old);
             std::signal(SIGXFSZ, oldHandler);
         });
     }},
};

// A scratch directory holding an old string.txt, made the working directory,
// and a started game that writes through the desktop's writer.
class SaveOnDisk : public testing::Test {
  protected:
    virtual const char* caseName() const {
        return testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    virtual const char* mountOptions() const { return nullptr; }

    static void SetUpTestSuite() {
        // Mounts made here stay private to this process and vanish with it,
        // even if it dies before the guards unmount them.
        if (::unshare(CLONE_NEWNS) == 0) {
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        }
    }

    void SetUp() override {
        cwd_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("wf-save-fault-" + std::to_string(::getpid()) + "-" + caseName());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (mountOptions() != nullptr) {
            mount_.emplace(dir_, mountOptions());
            if (mount_->error() != 0) {
                const int error = mount_->error();
                mount_.reset();
                GTEST_SKIP() << "mount -t tmpfs is not allowed here (" << std::strerror(error)
                             << "): cannot inject " << caseName();
            }
        }
        { std::ofstream(dir_ / "string.txt", std::ios::binary) << kOldContent; }
        ASSERT_EQ(readFile(dir_ / "string.txt"), kOldContent);
        fs::current_path(dir_);
        run_.emplace(777);
        // The desktop's own writer, on the disk this test spoils.
        run_->platform.setFileWriter(platform::sdl::replaceFile);
        run_->start();
    }
    void TearDown() override {
        fault_.run();
        run_.reset();
        fs::current_path(cwd_);
        mount_.reset();
        fs::remove_all(dir_);
    }

    void runUntil(std::int64_t ms) {
        run_->platform.stopAt(milliseconds(ms));
        run_->loop.run();
    }
    std::string deal() const {
        std::string text;
        for (std::size_t k = 0; k < 32; ++k) text += (*run_->game.state.dealSymbolList)[k] + "\r\n";
        return text;
    }
    // Entries of the directory other than string.txt and the fillers.
    std::vector<std::string> strayFiles() const {
        std::vector<std::string> stray;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name != "string.txt" && name.rfind("filler-", 0) != 0) stray.push_back(name);
        }
        return stray;
    }

    fs::path cwd_, dir_;
    std::optional<Tmpfs> mount_;
    std::optional<harness::HeadlessRun> run_;
    Undo fault_;
};

class SaveFault : public SaveOnDisk, public testing::WithParamInterface<Fault> {
  protected:
    const char* caseName() const override { return GetParam().name; }
    const char* mountOptions() const override { return GetParam().mountOptions; }
};

TEST_P(SaveFault, ErrorBoxOldFileKeptAndPlayGoesOn) {
    fault_ = GetParam().inject(dir_, mount_ ? &*mount_ : nullptr);
    run_->platform.press(milliseconds(10), vk::F3);
    run_->platform.press(milliseconds(20), vk::Space);
    runUntil(100);
    fault_.run();

    ASSERT_EQ(run_->platform.errors().size(), 1u);
    EXPECT_EQ(run_->platform.errors()[0], kError);
    EXPECT_EQ(readFile(dir_ / "string.txt"), kOldContent);
    EXPECT_TRUE(strayFiles().empty()) << "left behind: " << strayFiles().front();
    // F3 left the entry at 1 as a successful export would; the space bar was
    // the second key, and it started the climb.
    EXPECT_EQ(run_->game.state.keyCount, 0);
    EXPECT_TRUE(run_->form.Timer1().enabled);
    EXPECT_GE(run_->game.state.altitude, 1);

    // The fault gone, F3 replaces the old file with the deal.
    run_->platform.press(milliseconds(200), vk::F3);
    runUntil(300);
    EXPECT_EQ(run_->platform.errors().size(), 1u);
    EXPECT_EQ(readFile(dir_ / "string.txt"), deal());
    EXPECT_TRUE(strayFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& info) {
                             return std::string(info.param.name);
                         });

// Things in string.txt's place that are not a file the game may replace.
using SaveInTheWay = SaveOnDisk;

TEST_F(SaveInTheWay, ADirectoryIsLeftAlone) {
    fs::remove(dir_ / "string.txt");
    fs::create_directory(dir_ / "string.txt");
    fs::create_directory(dir_ / "string.txt" / "keep");
    run_->platform.press(milliseconds(10), vk::F3);
    run_->platform.press(milliseconds(20), vk::Space);
    runUntil(100);
    ASSERT_EQ(run_->platform.errors().size(), 1u);
    EXPECT_EQ(run_->platform.errors()[0], kError);
    EXPECT_TRUE(fs::is_directory(dir_ / "string.txt" / "keep"));
    EXPECT_TRUE(strayFiles().empty()) << "left behind: " << strayFiles().front();
    EXPECT_TRUE(run_->form.Timer1().enabled) << "play goes on";
}

TEST_F(SaveInTheWay, ASymlinkIsRefusedAndLeftAlone) {
    fs::remove(dir_ / "string.txt");
    { std::ofstream(dir_ / "target.txt") << "keep me"; }
    fs::create_symlink("target.txt", dir_ / "string.txt");
    run_->platform.press(milliseconds(10), vk::F3);
    runUntil(100);
    ASSERT_EQ(run_->platform.errors().size(), 1u);
    EXPECT_TRUE(fs::is_symlink(dir_ / "string.txt"));
    EXPECT_EQ(readFile(dir_ / "target.txt"), "keep me");
    EXPECT_EQ(strayFiles(), std::vector<std::string>{"target.txt"});
}

TEST_F(SaveInTheWay, ANewFileIsReadableAndWritable) {
    fs::remove(dir_ / "string.txt");
    run_->platform.press(milliseconds(10), vk::F3);
    runUntil(100);
    EXPECT_TRUE(run_->platform.errors().empty());
    EXPECT_EQ(readFile(dir_ / "string.txt"), deal());
    const fs::perms perms = fs::status(dir_ / "string.txt").permissions();
    EXPECT_NE(perms & fs::perms::owner_read, fs::perms::none);
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
    EXPECT_TRUE(strayFiles().empty());
}

TEST_F(SaveInTheWay, AReplacedFileKeepsItsMode) {
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0664)}) {
        fs::permissions(dir_ / "string.txt", mode);
        run_->platform.press(milliseconds(10), vk::F3);
        runUntil(100);
        EXPECT_TRUE(run_->platform.errors().empty());
        EXPECT_EQ(readFile(dir_ / "string.txt"), deal());
        EXPECT_EQ(fs::status(dir_ / "string.txt").permissions(), mode)
            << "was " << std::oct << static_cast<int>(mode);
    }
}

// A string.txt of another user, which the player may read but not write,
// in a folder where anybody may create files: replacing it would take only
// the folder's permission, but it is not the player's to replace. The
// player is `nobody`, so the test needs root to become it.
TEST_F(SaveInTheWay, AFileThePlayerMayNotWriteIsLeftAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to play as another user";
    fs::permissions(dir_, fs::perms(0777));
    fs::permissions(dir_ / "string.txt", fs::perms(0644));
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(3);
        try {
            platform::sdl::replaceFile((dir_ / "string.txt").string(), "new list\r\n");
        } catch (const std::runtime_error&) {
            std::_Exit(0);
        }
        std::_Exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: replaced, 3: could not become nobody";
    EXPECT_EQ(readFile(dir_ / "string.txt"), kOldContent);
    EXPECT_TRUE(strayFiles().empty());
}

}  // namespace
