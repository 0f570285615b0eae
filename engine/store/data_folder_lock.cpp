#include "engine/store/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <system_error>

#include "engine/base/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Close-on-exec, so that a browser the game opens for a link never inherits the lock and keeps the
// folder locked after the game has ended; non-blocking, so that a FIFO put in its place cannot
// hold the start.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

// flock works on a file opened for reading too: a lock file the player cannot write still locks.
int OpenLockFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644);
    if (fd >= 0 || (errno != EACCES && errno != EROFS)) return fd;
    return ::open(file.c_str(), O_RDONLY | kOpenFlags);
}

// What open() says of a link, a folder, a FIFO or a socket in the lock file's place.
bool NotAFileError(int error) {
    return error == ELOOP || error == EISDIR || error == ENXIO;
}

std::string Shown(const fs::path& path) {
    std::error_code error;
    const fs::path full = fs::absolute(path, error);
    return (error ? path : full).string();
}

std::string Reason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// The process id the holder wrote, or empty when it has not written it yet.
std::string HolderOf(int fd) {
    std::array<char, 24> text{};
    const ssize_t size = ::pread(fd, text.data(), text.size(), 0);
    std::string holder;
    for (ssize_t i = 0;
         i < size && text[static_cast<size_t>(i)] >= '0' && text[static_cast<size_t>(i)] <= '9'; ++i)
        holder += text[static_cast<size_t>(i)];
    return holder;
}

[[noreturn]] void RefuseNotAFile(const fs::path& file) {
    throw DataFolderUnavailable("the data folder's lock " + Shown(file) +
                                " is not a regular file: remove it, or use another data folder");
}

}  // namespace

DataFolderLock::DataFolderLock(const fs::path& folder) {
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    const fs::path file = folder / FileName;
    fd_ = OpenLockFile(file);
    if (fd_ < 0) {
        const int error = errno;
        if (NotAFileError(error)) RefuseNotAFile(file);
        Log::Warning("Data folder " + Shown(folder) + " cannot be locked (" + Reason(error) +
                     "); running without the lock");
        return;
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        RefuseNotAFile(file);
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        WriteHolder();
        return;
    }
    const int error = errno;
    const std::string holder = HolderOf(fd_);
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK)
        throw DataFolderUnavailable("the data folder " + Shown(folder) +
                                    " is in use by another running instance" +
                                    (holder.empty() ? std::string() : " (process " + holder + ")") +
                                    ": end that one first, or use another data folder");
    Log::Warning("Data folder " + Shown(folder) + " cannot be locked (" + Reason(error) +
                 "); running without the lock");
}

DataFolderLock::~DataFolderLock() {
    if (fd_ < 0) return;
    // Emptied first, so that a process id left in the file never names a process that has ended; a
    // file that cannot be emptied only names an ended process, which the next run's lock overrules.
    if (::ftruncate(fd_, 0) != 0) Log::Write("Data folder lock: the holder's process id stays in the file");
    ::close(fd_);
}

void DataFolderLock::WriteHolder() const {
    const std::string holder = std::to_string(::getpid()) + "\n";
    // The holder's id only names it in a refusal: the lock holds without it.
    if (::ftruncate(fd_, 0) != 0 ||
        ::pwrite(fd_, holder.data(), holder.size(), 0) != static_cast<ssize_t>(holder.size()))
        Log::Write("Data folder lock: the holder's process id cannot be written");
}

}  // namespace engine
