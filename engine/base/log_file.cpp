#include "engine/base/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/base/user_directory.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Enough for the lines of a scene visit: the disk is written a few times a run, not every line.
constexpr std::size_t kBufferBytes = 16 * 1024;

}  // namespace

fs::path LogFile::DefaultPath(std::string_view appName) {
    const fs::path folder = UserDirectory("XDG_STATE_HOME", fs::path(".local") / "state", appName);
    if (folder.empty()) return {};
    return folder / (std::string(appName) + ".log");
}

std::unique_ptr<LogFile> LogFile::Open(const fs::path& file, std::string& error, std::size_t limit) {
    std::error_code made;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), made);
    if (made) {
        error = "its folder cannot be made: " + made.message();
        return nullptr;
    }
    std::unique_ptr<LogFile> log(new LogFile(file, limit));
    if (!log->Reopen(error)) return nullptr;
    if (log->size_ >= log->limit_) log->Rotate();
    return log;
}

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

bool LogFile::Reopen(std::string& error) {
    // Close-on-exec: a link's launcher or any other child must not inherit the log.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0644);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = fd < 0 ? std::strerror(errno) : "it is not a regular file";
        if (fd >= 0) ::close(fd);
        return false;
    }
    file_ = ::fdopen(fd, "a");
    if (!file_) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    std::setvbuf(file_, nullptr, _IOFBF, kBufferBytes);
    size_ = static_cast<std::size_t>(info.st_size);
    return true;
}

void LogFile::Rotate() {
    std::fclose(file_);
    file_ = nullptr;
    fs::path older = path_;
    older += ".1";
    std::error_code ignored;
    fs::rename(path_, older, ignored);
    std::string error;
    // A file that cannot be begun again leaves the log to memory and the terminal.
    if (!Reopen(error)) file_ = nullptr;
}

void LogFile::Append(std::string_view line) {
    if (!file_) return;
    if (size_ > 0 && size_ + line.size() + 1 > limit_) {
        Rotate();
        if (!file_) return;
    }
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    size_ += line.size() + 1;
}

void LogFile::Flush() {
    if (file_) std::fflush(file_);
}

}  // namespace engine
