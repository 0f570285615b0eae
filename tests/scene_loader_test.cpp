#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "tests/scene_test_files.h"

namespace {

using engine::SceneLoadError;
using engine::World;

struct BrokenFile {
    const char* what;
    const char* text;
    // The message after "FILE: ": the object path, the field and why.
    const char* error;
};

void PrintTo(const BrokenFile& c, std::ostream* out) {
    *out << c.what;
}

class BrokenSceneFiles : public ::testing::TestWithParam<BrokenFile> {
protected:
    World world;
    testing_support::SceneDir dir;
};

TEST_P(BrokenSceneFiles, NameTheFileTheObjectAndTheField) {
    const BrokenFile& c = GetParam();
    world.ActivateScene(std::make_unique<engine::Scene>("Before", -1));
    world.CreateObject("Kept");
    const std::string file = dir.Write("broken.json", c.text);
    try {
        world.LoadSceneNow(file);
        FAIL() << "a broken file loaded";
    } catch (const SceneLoadError& e) {
        EXPECT_EQ(std::string(e.what()), file + ": " + c.error);
    }
    ASSERT_NE(world.ActiveScene(), nullptr);
    EXPECT_EQ(world.ActiveScene()->Name(), "Before") << "a failed load must leave the running scene alone";
    EXPECT_NE(world.ActiveScene()->FindPath("/Kept"), nullptr);
}

constexpr BrokenFile kBrokenFiles[] = {
    {"unknown top-level key", R"({ "objects": [], "object": [] })",
     "object: unknown key (expected objects, templates, fixedStep)"},
    {"object without a name", R"({ "objects": [ { "active": true } ] })",
     "/?: name: missing or not a string"},
    {"unknown component type",
     R"({ "objects": [ { "name": "Odd", "components": [ { "type": "NoSuchThing" } ] } ] })",
     "/Odd: NoSuchThing: unknown component type"},
    {"unknown field",
     R"({ "objects": [ { "name": "P", "components": [ { "type": "Image", "Fill": 1 } ] } ] })",
     "/P: Image.Fill: unknown field"},
    {"number expected",
     R"({ "objects": [ { "name": "P", "components": [ { "type": "Image", "FillAmount": "half" } ] } ] })",
     "/P: Image.FillAmount: expected a number"},
    {"nested object's field",
     R"({ "objects": [ { "name": "Canvas", "children": [ { "name": "Panel", "components": [
          { "type": "Image", "RaycastTarget": 1 } ] } ] } ] })",
     "/Canvas/Panel: Image.RaycastTarget: expected true or false"},
    {"bad colour",
     R"({ "objects": [ { "name": "P", "components": [ { "type": "Image", "Tint": "red" } ] } ] })",
     "/P: Image.Tint: expected a colour [r, g, b, a] or \"#rrggbb\""},
    {"binding to a missing method",
     R"({ "objects": [ { "name": "B", "components": [ { "type": "Image" }, { "type": "Button", "OnClick": [
          { "target": "/B", "type": "Image", "method": "Explode" } ] } ] } ] })",
     "/B: Button.OnClick[0].method: Image has no method Explode"},
    {"broken template",
     R"({ "objects": [], "templates": { "Crate": { "name": "Crate", "components": [ { "type": "Nope" } ] } } })",
     "template Crate: /Crate: Nope: unknown component type"},
};

INSTANTIATE_TEST_SUITE_P(SceneLoader, BrokenSceneFiles, ::testing::ValuesIn(kBrokenFiles));

TEST(SceneLoader, InvalidJsonNamesTheFileAndLine) {
    World world;
    testing_support::SceneDir dir;
    const std::string file = dir.Write("broken.json", "{ \"objects\": [\n  { \"name\": } ] }");
    try {
        world.LoadSceneNow(file);
        FAIL() << "invalid JSON loaded";
    } catch (const SceneLoadError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(file + ":2: not valid JSON", 0), 0u) << e.what();
    }
}

TEST(SceneLoader, MissingFileIsNamed) {
    World world;
    EXPECT_THROW(world.LoadSceneNow("no-such-scene.json"), SceneLoadError);
}

}  // namespace
