/*
 * Checks that a DataFolderLock keeps a second holder out of a folder, within one process and
 * between two, and that the lock path must be a regular file. The tests share one probe,
 * Refusal(): it tries to lock the fixture's folder and returns the text of DataFolderUnavailable,
 * or nothing when the lock was taken. A test first takes or spoils the folder, then probes; the
 * two that take it end the hold and probe again to see the folder free.
 */
#include "engine/store/data_folder_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "tests/case_names.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolderLock;
using engine::DataFolderUnavailable;

class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id separates test processes running side by side, the counter separates
        // tests within one. The folder is not created here, so the first lock in a test must cope
        // with a path that does not exist yet.
        dir_ = fs::temp_directory_path() /
               ("haulage-lock-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        engine::Log::SetEcho(true);
    }

    // The message a second lock on the folder is refused with; nothing when it is taken.
    std::optional<std::string> Refusal() const {
        try {
            // Lives until the return, so a probe that succeeds leaves the folder free again.
            const DataFolderLock second(dir_);
            return std::nullopt;
        } catch (const DataFolderUnavailable& e) {
            return std::string(e.what());
        }
    }

    fs::path dir_;
};

TEST_F(DataFolderLockTest, SecondHolderIsRefusedNamingTheFolderAndTheFirst) {
    {
        const DataFolderLock first(dir_);
        EXPECT_TRUE(first.Held());
        // Both locks belong to one process here, so a lock owned per process, as with fcntl's
        // F_SETLK, would let the second through.
        const auto refused = Refusal();
        ASSERT_TRUE(refused.has_value()) << "two holders of one folder";
        EXPECT_NE(refused->find(dir_.string()), std::string::npos) << *refused;
        EXPECT_NE(refused->find("(process " + std::to_string(getpid()) + ")"), std::string::npos) << *refused;
    }
    EXPECT_FALSE(Refusal().has_value()) << "the folder stayed locked after its holder ended";
}

// The holder is another process, killed without a chance to clean up: the system lets go of the
// folder with it.
TEST_F(DataFolderLockTest, KilledHolderLetsGoOfTheFolder) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        const DataFolderLock held(dir_);
        const char byte = held.Held() ? 1 : 0;
        (void)::write(ready[1], &byte, 1);
        // The child must never return into the test runner, and `held` must never be destroyed:
        // SIGKILL alone ends the hold.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    // Waits until the child has tried the lock, so the probe below cannot run too early. With the
    // parent's write end closed, a child that dies first makes this read return 0 instead of
    // blocking.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(byte, 1) << "the other process could not take the lock";

    const auto refused = Refusal();
    ASSERT_TRUE(refused.has_value()) << "the folder of a running process was taken";
    EXPECT_NE(refused->find("(process " + std::to_string(child) + ")"), std::string::npos) << *refused;

    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // kill() only sends the signal; once the child is reaped its descriptors are closed, so the
    // next probe does not race with its exit.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(Refusal().has_value()) << "a killed holder kept the folder";
}

// Something other than a file where the lock goes: refused by name, never waited on (a FIFO would
// block an open for ever) and never followed (a link could lead anywhere).
struct NotAFileCase {
    std::string Name;
    std::function<void(const fs::path& lock)> Make;
};

class LockFileNotAFile : public DataFolderLockTest, public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(LockFileNotAFile, IsRefusedByName) {
    fs::create_directories(dir_);
    const fs::path lock = dir_ / DataFolderLock::FileName;
    GetParam().Make(lock);
    const auto refused = Refusal();
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find(lock.string() + " is not a regular file"), std::string::npos) << *refused;
}

const std::vector<NotAFileCase> kNotAFile = {
    {"folder", [](const fs::path& lock) { fs::create_directory(lock); }},
    {"FIFO", [](const fs::path& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
    {"link to a file elsewhere",
     [](const fs::path& lock) {
         const fs::path elsewhere = lock.parent_path() / "elsewhere";
         fs::create_directory(elsewhere);
         // The link dangles: `elsewhere` exists but holds no `lock`, so an open that followed it
         // with O_CREAT would create a file there.
         fs::create_symlink(elsewhere / "lock", lock);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, LockFileNotAFile, ::testing::ValuesIn(kNotAFile),
                         [](const auto& info) { return testing_support::CaseName(info.param.Name); });

}  // namespace
