#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The log's file, of bounded size: a line that would take it past its limit first renames it to
// FILE.1 (in place of the one before) and begins a new one, so the newest lines are kept in at most
// twice the limit. Writes are buffered and go out when the buffer fills, at Flush and on closing;
// another run of the app appends to the same file.
class LogFile {
public:
    static constexpr std::size_t kDefaultLimit = 512 * 1024;

    // The file in the user's state directory: $XDG_STATE_HOME/APP/APP.log, or
    // ~/.local/state/APP/APP.log; empty when there is no home folder either.
    [[nodiscard]] static std::filesystem::path DefaultPath(std::string_view appName);

    // Opens `file` for appending, making its folder; null with `error` set when it cannot.
    [[nodiscard]] static std::unique_ptr<LogFile> Open(const std::filesystem::path& file, std::string& error,
                                                       std::size_t limit = kDefaultLimit);

    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile();

    void Append(std::string_view line);
    void Flush();
    [[nodiscard]] const std::filesystem::path& Path() const noexcept { return path_; }

private:
    LogFile(std::filesystem::path path, std::size_t limit) : path_(std::move(path)), limit_(limit) {}
    // Opens the file at its end; the bytes it holds already count towards the limit.
    bool Reopen(std::string& error);
    void Rotate();

    std::filesystem::path path_;
    std::size_t limit_;
    std::size_t size_ = 0;
    std::FILE* file_ = nullptr;
};

}  // namespace engine
