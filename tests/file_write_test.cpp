/*
 * Checks that WriteWholeFile replaces a file's whole content and returns an empty string, or else
 * returns the path and the system's reason. The fixture supplies a folder and a pipe without a
 * reader as targets that cannot be written.
 */
#include "engine/base/file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class FileWrite : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("haulage-file-write-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "folder");
        ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(FileWrite, WritesTheWholeFileOverWhatWasThere) {
    // The old text is longer on purpose: without truncation its tail would remain after "new".
    std::ofstream(dir_ / "shot.png") << "an older and longer picture";
    EXPECT_EQ(engine::WriteWholeFile(dir_ / "shot.png", "new"), "");
    std::ostringstream back;
    back << std::ifstream(dir_ / "shot.png").rdbuf();
    EXPECT_EQ(back.str(), "new");
}

// A full disk once left a picture cut short reported as saved; a pipe nobody reads hung the run.
TEST_F(FileWrite, AWriteThatCannotFinishIsAnErrorNamingTheFile) {
    // /dev/full opens and then fails on the write; the other three fail at the open. A pipe
    // without a reader gives "No such device or address" only to a non-blocking open, where a
    // blocking one would wait.
    const struct {
        fs::path File;
        const char* Reason;
    } cases[] = {
        {"/dev/full", "cannot be written (No space left on device)"},
        {dir_ / "pipe", "cannot be opened for writing (No such device or address)"},
        {dir_ / "folder", "cannot be opened for writing (Is a directory)"},
        {dir_ / "missing" / "shot.png", "cannot be opened for writing (No such file or directory)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::WriteWholeFile(c.File, std::string(100000, 'x')),
                  c.File.string() + ": " + c.Reason);
    EXPECT_TRUE(fs::exists("/dev/full")) << "a device named as the file is never removed";
}

}  // namespace
