#include "engine/app/app_session.h"

#include <stdexcept>

#include "engine/app/application.h"
#include "engine/app/platform.h"
#include "engine/core/world.h"
#include "engine/store/data_folder_lock.h"
#include "engine/store/settings_store.h"

namespace engine {

AppSession::AppSession(const AppOptions& options) {
    std::filesystem::path dataDir;
    if (!options.InMemoryStore) {
        dataDir =
            options.DataDir.empty() ? SettingsStore::DefaultDirectory(options.AppName) : options.DataDir;
        lock_ = std::make_unique<DataFolderLock>(dataDir);
    }
    world_ = std::make_unique<World>();
    platform_ = std::make_unique<Platform>(*world_);
    if (options.InMemoryStore) {
        world_->Store().OpenInMemory();
    } else {
        world_->Store().Open(dataDir / SettingsStore::DefaultFileName);
    }
    world_->SetBuildList(Application::LoadBuildList(
        options.BuildList.empty() ? Application::DefaultBuildList() : options.BuildList));
}

AppSession::~AppSession() {
    world_->Shutdown();
    world_->Store().Close();
    platform_.reset();
    world_.reset();
}

void AppSession::Launch(std::string_view scene) {
    if (!scene.empty()) {
        world_->LoadSceneNow(scene);
        return;
    }
    if (world_->BuildList().empty()) throw std::runtime_error("the build list has no scenes");
    world_->LoadSceneNow(world_->BuildList().front().Name);
}

void AppSession::Frame(double realStep) {
    world_->Frame(realStep);
}

}  // namespace engine
