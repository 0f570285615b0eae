#include "engine/base/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/printable.h"

namespace engine {
namespace {

// Writes everything or returns the errno that stopped it (0 when written).
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        if (put == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return 0;
}

}  // namespace

std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    const std::string name = Printable(path.string());
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return name + ": cannot be opened for writing (" + std::strerror(errno) + ")";
    // Opened: from here on writes may wait, as they do to any file.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    int error = WriteAll(fd, bytes);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return {};
    // A picture or a recording cut short is worse than none.
    if (regular) ::unlink(path.c_str());
    return name + ": cannot be written (" + std::strerror(error) + ")";
}

}  // namespace engine
