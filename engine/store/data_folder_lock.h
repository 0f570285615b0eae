#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace engine {

// The data folder cannot be held for this run: another running instance holds it (the message names
// the folder and that process), or its lock file is not a regular file.
class DataFolderUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Keeps a data folder to one running instance of the app. The store holds each value in memory and
// writes it back whole, so two instances on one folder would each overwrite the other's purchases
// and rewards. The lock is an advisory lock (flock) on a file in the folder, which holds the
// holder's process id; the system releases it when the process ends, however it ends, so a crash
// or a kill never leaves the folder locked. A folder that cannot be written is not locked (the
// store cannot write there either, and says so).
class DataFolderLock {
public:
    static constexpr std::string_view FileName = "instance.lock";

    // Creates the folder when it is missing. Throws DataFolderUnavailable when another process holds the
    // lock, or when something other than a regular file is in the lock file's place.
    explicit DataFolderLock(const std::filesystem::path& folder);
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    [[nodiscard]] bool Held() const noexcept { return fd_ >= 0; }

private:
    void WriteHolder() const;

    int fd_ = -1;
};

}  // namespace engine
