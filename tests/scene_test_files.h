#pragma once

// Scene files written by a test into a directory of its own, removed when the test ends.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

class SceneDir {
public:
    SceneDir() {
        static std::atomic<int> next{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("haulage-scenes-" + std::to_string(getpid()) + "-" + std::to_string(next++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~SceneDir() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    SceneDir(const SceneDir&) = delete;
    SceneDir& operator=(const SceneDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const noexcept { return dir_; }

    // Writes `text` to `name` in the directory and returns the file's full path.
    std::string Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = dir_ / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        return file.string();
    }

private:
    std::filesystem::path dir_;
};

}  // namespace testing_support
