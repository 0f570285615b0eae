/*
 * Brings a run up and takes it down in dependency order. The constructor settles where the
 * settings live, takes the folder's lock when they go to disk, builds the world and its platform
 * services, then opens the store and loads the build list. Launch and Frame only work on the world
 * this leaves behind.
 */
#include "engine/app/app_session.h"

#include <stdexcept>

#include "engine/app/application.h"
#include "engine/app/platform.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/store/data_folder_lock.h"
#include "engine/store/settings_store.h"

namespace engine {

AppSession::AppSession(const AppOptions& options) {
    std::filesystem::path dataDir;
    bool inMemory = options.InMemoryStore;
    if (!inMemory) {
        dataDir =
            options.DataDir.empty() ? SettingsStore::DefaultDirectory(options.AppName) : options.DataDir;
        // Without a home folder the settings have nowhere of the player's to go: the game is still
        // played, on settings that end with the run, rather than written under the working folder.
        inMemory = dataDir.empty();
        if (inMemory)
            Log::Warning(
                "no home folder (HOME is unset) and no XDG_DATA_HOME: the settings cannot be saved; "
                "playing on settings kept in memory (--data-dir DIR keeps them)");
        else
            lock_ = std::make_unique<DataFolderLock>(dataDir);
    }
    world_ = std::make_unique<World>();
    platform_ = std::make_unique<Platform>(*world_);
    if (inMemory) {
        world_->Store().OpenInMemory();
    } else {
        world_->Store().Open(dataDir / SettingsStore::DefaultFileName);
    }
    // A throw here skips the destructor body: the members unwind by themselves, platform first,
    // then world, then lock.
    world_->SetBuildList(Application::LoadBuildList(
        options.BuildList.empty() ? Application::DefaultBuildList() : options.BuildList));
}

AppSession::~AppSession() {
    // The world shuts down while its store is still open, and the platform goes before the world
    // it was built on.
    world_->Shutdown();
    world_->Store().Close();
    platform_.reset();
    world_.reset();
}

void AppSession::Launch(std::string_view scene) {
    if (scene.empty() && world_->BuildList().empty())
        throw std::runtime_error("the build list has no scenes");
    // A given scene name is passed on unchecked, even when the build list is empty.
    world_->LoadSceneNow(scene.empty() ? std::string_view(world_->BuildList().front().Name) : scene);
}

void AppSession::Frame(double realStep) {
    world_->Frame(realStep);
}

}  // namespace engine
