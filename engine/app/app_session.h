#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class DataFolderLock;
class Platform;
class World;

struct AppOptions {
    // The app's name, which names its folder in the user's data directory.
    std::string AppName;
    // Where the settings store lives; empty: the app's folder in the user's data directory.
    std::filesystem::path DataDir;
    // The settings live in memory only and nothing is written (runs that must leave a player's
    // data alone); DataDir is then not used.
    bool InMemoryStore = false;
    // The build list of scenes; empty: scenes/build.json of the game's files.
    std::filesystem::path BuildList;
};

// One run of the app: a world with its platform services, the settings store opened in the data
// directory (held by this run alone: a second session on the same folder, in this process or
// another, throws DataFolderUnavailable), and the build list of scenes. Ending the session commits the
// store.
class AppSession {
public:
    explicit AppSession(const AppOptions& options);
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;
    ~AppSession();

    // Builds the scene of build index 0, or the named scene (a name in the build list or a file).
    void Launch(std::string_view scene = {});
    void Frame(double realStep);

    [[nodiscard]] World& GetWorld() noexcept { return *world_; }
    [[nodiscard]] Platform& GetPlatform() noexcept { return *platform_; }

private:
    // First, so that the folder is held until the store is closed.
    std::unique_ptr<DataFolderLock> lock_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Platform> platform_;
};

}  // namespace engine
