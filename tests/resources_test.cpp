/*
 * Checks how the engine picks the folder that holds the game's files, how it turns relative paths
 * into full ones under that folder, and that a failed load names the path it tried. Each test
 * builds its own scratch folder in the system temp directory, and two of them point HAULAGE_ROOT
 * at it through a guard object that undoes the change on scope exit. The environment and the
 * working directory belong to the whole process, so the tests put both back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/app/application.h"
#include "engine/base/resources.h"

namespace {

namespace fs = std::filesystem;

// Sets HAULAGE_ROOT for one test and puts back what was there.
class RootVariable {
public:
    explicit RootVariable(const fs::path& value) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may not survive the change.
        if (const char* old = std::getenv("HAULAGE_ROOT")) previous_ = old;
        setenv("HAULAGE_ROOT", value.c_str(), 1);
    }
    ~RootVariable() {
        if (previous_)
            setenv("HAULAGE_ROOT", previous_->c_str(), 1);
        else
            unsetenv("HAULAGE_ROOT");
    }
    RootVariable(const RootVariable&) = delete;
    RootVariable& operator=(const RootVariable&) = delete;

private:
    std::optional<std::string> previous_;
};

fs::path FreshFolder(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("haulage-resources-" + name + "-" + std::to_string(getpid()));
    // A folder left by an earlier process with the same id would bring in stale files.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(Resources, TheRootVariableWinsWhenItHoldsTheGameFiles) {
    const fs::path root = FreshFolder("set");
    fs::create_directories(root / "scenes");
    // The temporary stream closes at the end of the statement, so the text is written out before
    // Root() looks for it.
    std::ofstream(root / "scenes" / "build.json") << R"({ "scenes": [] })";
    RootVariable variable(root);
    EXPECT_EQ(engine::Resources::Root(), root);
    EXPECT_EQ(engine::Resources::Resolve("scenes/Playground.json"), root / "scenes" / "Playground.json");
    fs::remove_all(root);
}

TEST(Resources, AWrongRootVariableFallsBackToTheNextPlace) {
    const fs::path empty = FreshFolder("empty");
    RootVariable variable(empty);
    const auto places = engine::Resources::Candidates();
    ASSERT_GE(places.size(), 2u);
    EXPECT_EQ(places.front(), empty);
    EXPECT_NE(engine::Resources::Root(), empty);
    EXPECT_TRUE(fs::exists(engine::Resources::Root() / "scenes" / "build.json"));
    fs::remove_all(empty);
}

TEST(Resources, AFileInTheWorkingDirectoryDoesNotStandInForTheGameOwn) {
    const fs::path work = FreshFolder("cwd");
    fs::create_directories(work / "scenes");
    std::ofstream(work / "scenes" / "MainMenu.json") << "{}";
    const fs::path previous = fs::current_path();
    fs::current_path(work);
    const fs::path resolved = engine::Resources::Resolve("scenes/MainMenu.json");
    // Restored before the check, so Root() below is asked from the original directory.
    fs::current_path(previous);
    EXPECT_EQ(resolved, engine::Resources::Root() / "scenes" / "MainMenu.json");
    fs::remove_all(work);
}

TEST(Resources, AMissingBuildListNamesWhereItWasLookedFor) {
    const fs::path missing = FreshFolder("missing") / "scenes" / "build.json";
    try {
        (void)engine::Application::LoadBuildList(missing);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
    fs::remove_all(missing.parent_path().parent_path());
}

}  // namespace
