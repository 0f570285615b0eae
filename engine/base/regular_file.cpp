/*
 * Opens the path once and judges the open descriptor rather than the path, so the file checked is
 * the file read. Type and size are refused before a byte is read; the loop then reads to the end
 * of the file, since the size fstat gives is only a first guess at the buffer. Failures go through
 * one lambda that drops partial bytes and fills Reason and Error together, which makes Ok() false.
 */
#include "engine/base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/base/printable.h"

namespace engine {
namespace {

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    [[nodiscard]] int Get() const noexcept { return fd_; }

private:
    int fd_;
};

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

std::string TooLarge(std::string_view what, std::size_t maxBytes) {
    return "larger than " + std::string(what) + " may be (" + std::to_string(maxBytes) + " bytes)";
}

}  // namespace

FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string_view what) {
    FileRead read;
    auto fail = [&](const std::string& reason) {
        read.Bytes.clear();
        read.Reason = reason;
        read.Error = Printable(path.string()) + ": " + reason;
        return read;
    };
    // Without O_NONBLOCK opening a named pipe waits for a writer that may never come.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) return fail(std::string("cannot be opened (") + std::strerror(errno) + ")");
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    if (!S_ISREG(status.st_mode)) return fail(std::string("is ") + KindOf(status.st_mode) + ", not a file");
    if (status.st_size < 0 || static_cast<std::size_t>(status.st_size) > maxBytes)
        return fail("is " + std::to_string(status.st_size) + " bytes, " + TooLarge(what, maxBytes));
    read.Bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    // The file may grow while it is read: one byte past the cap tells.
    for (;;) {
        // A read into no space returns 0 and would look like the end of the file, so a full buffer
        // grows first. With a cap of 100 and a file of 100 bytes it grows to 101: a read of 0 ends
        // the loop, a read of 1 fills it and is refused on the next pass.
        if (filled == read.Bytes.size()) {
            if (read.Bytes.size() > maxBytes) return fail(TooLarge(what, maxBytes));
            read.Bytes.resize(std::min(maxBytes + 1, read.Bytes.size() + 4096));
        }
        const ssize_t got = ::read(file.Get(), read.Bytes.data() + filled, read.Bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    // Cuts off the unread tail, also when the file shrank meanwhile.
    read.Bytes.resize(filled);
    return read;
}

}  // namespace engine
