/*
 * Checks that a capped file read returns a regular file's whole content and refuses everything
 * else with a reason. A fixture builds a folder holding plain files, a pipe, links and a subfolder
 * for each test, and the tests read from it by name. The last test checks on its own the escaping
 * that keeps control bytes out of messages.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/printable.h"
#include "engine/base/regular_file.h"

namespace {

namespace fs = std::filesystem;

// A folder of odd things where files are expected, removed after the test.
class OddFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder, and
        // the removal below clears what an earlier process with the same id left behind.
        dir_ = fs::temp_directory_path() / ("haulage-regular-file-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "folder");
        std::ofstream(dir_ / "ten") << "0123456789";
        std::ofstream(dir_ / "empty") << "";
        // Opening a pipe for reading normally blocks until a writer comes, and none ever does
        // here.
        ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
        // Reading this one to its end would never finish, so only the cap or a check of the file's
        // type can stop it.
        fs::create_symlink("/dev/zero", dir_ / "zeros");
        fs::create_symlink(dir_ / "ten", dir_ / "link-to-ten");
    }
    // Removes the links themselves, not what they point to, so /dev/zero is untouched.
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(OddFiles, ARegularFileIsReadWholeUpToItsCap) {
    // The cap is inclusive: ten bytes pass a cap of 10, while the next test refuses the same file
    // at 9. A link to a regular file counts as one.
    for (const char* name : {"ten", "link-to-ten"}) {
        const engine::FileRead read = engine::ReadRegularFile(dir_ / name, 10, "a test file");
        EXPECT_TRUE(read.Ok()) << read.Error;
        EXPECT_EQ(read.Bytes, "0123456789");
    }
    const engine::FileRead empty = engine::ReadRegularFile(dir_ / "empty", 10, "a test file");
    EXPECT_TRUE(empty.Ok()) << empty.Error;
    EXPECT_EQ(empty.Bytes, "");
}

// Each of these once hung the game, filled its memory or gave a message naming nothing.
TEST_F(OddFiles, WhatIsNotARegularFileOrTooLargeIsRefusedAtOnceNamingTheFile) {
    const struct {
        const char* Name;
        std::size_t Cap;
        const char* Reason;
    } cases[] = {
        {"pipe", 1 << 20, "is a named pipe, not a file"},
        {"zeros", 1 << 20, "is a character device, not a file"},
        {"folder", 1 << 20, "is a folder, not a file"},
        {"missing", 1 << 20, "cannot be opened (No such file or directory)"},
        {"ten", 9, "is 10 bytes, larger than a test file may be (9 bytes)"},
    };
    for (const auto& c : cases) {
        const engine::FileRead read = engine::ReadRegularFile(dir_ / c.Name, c.Cap, "a test file");
        EXPECT_FALSE(read.Ok()) << c.Name;
        EXPECT_EQ(read.Reason, c.Reason);
        EXPECT_EQ(read.Error, (dir_ / c.Name).string() + ": " + c.Reason);
        EXPECT_TRUE(read.Bytes.empty()) << c.Name;
    }
}

TEST_F(OddFiles, AFileNameWithControlBytesIsNamedPrintably) {
    const engine::FileRead read = engine::ReadRegularFile(dir_ / "\x1b]0;title\x07", 10, "a test file");
    EXPECT_EQ(read.Error.find('\x1b'), std::string::npos);
    EXPECT_NE(read.Error.find("\\x1b]0;title\\x07: cannot be opened"), std::string::npos) << read.Error;
}

TEST(Printable, KeepsPrintableAsciiAndWritesEveryOtherByteAsHex) {
    EXPECT_EQ(engine::Printable("plain text 1-2"), "plain text 1-2");
    // The backslash is printable but still becomes \x5c, so an escape in the output cannot be
    // confused with the same characters in the input.
    EXPECT_EQ(engine::Printable("a\\b\nc\x1b[2J\xff"), "a\\x5cb\\x0ac\\x1b[2J\\xff");
}

}  // namespace
