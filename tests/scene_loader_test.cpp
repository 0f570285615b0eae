/*
 * Loads scene files written to a temporary directory through World::LoadSceneNow and checks what
 * comes into the world or how the refusal is worded. A table of broken files drives one
 * parameterised test, each entry pairing a text with the message expected after the file's name.
 * The other tests cover invalid JSON, files read ahead or rewritten between loads, nesting past
 * the cap, build lists and templates checked under a second World. Several rely on their order: a
 * file is read once, then it or its surroundings change, and the next load must show the change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "tests/case_names.h"
#include "tests/scene_test_files.h"

namespace {

using engine::SceneLoadError;
using engine::World;

// One entry of the table below. `what` also goes into the name of the generated test, and
// GoogleTest refuses two tests of a suite with the same name, so each entry needs its own wording.
struct BrokenFile {
    const char* what;
    const char* text;
    // The message after "FILE: ": the object path, the field and why.
    const char* error;
};

// GoogleTest finds this function by the argument's type and prints a parameter with it; without it
// a failure would show the struct as raw bytes.
void PrintTo(const BrokenFile& c, std::ostream* out) {
    *out << c.what;
}

// GoogleTest builds the fixture anew for each entry, so one broken file's World and directory do
// not carry over to the next.
class BrokenSceneFiles : public ::testing::TestWithParam<BrokenFile> {
protected:
    World world;
    testing_support::SceneDir dir;
};

TEST_P(BrokenSceneFiles, NameTheFileTheObjectAndTheField) {
    const BrokenFile& c = GetParam();
    // A scene with one object is running before the load. The checks at the end look for both, so
    // a load that threw the old scene away before finding the error would be noticed.
    world.ActivateScene(std::make_unique<engine::Scene>("Before", -1));
    world.CreateObject("Kept");
    const std::string file = dir.Write("broken.json", c.text);
    try {
        world.LoadSceneNow(file);
        FAIL() << "a broken file loaded";
    } catch (const SceneLoadError& e) {
        // The whole message is compared, not just its start, so a change of wording in the loader
        // has to be made in the table too.
        EXPECT_EQ(std::string(e.what()), file + ": " + c.error);
    }
    // Stops here when there is no active scene, because the next lines dereference it.
    ASSERT_NE(world.ActiveScene(), nullptr);
    EXPECT_EQ(world.ActiveScene()->Name(), "Before") << "a failed load must leave the running scene alone";
    EXPECT_NE(world.ActiveScene()->FindPath("/Kept"), nullptr);
}

// Messages give the object's path from its root, then component and field, with list entries
// counted from 0, as in OnClick[0]; an object without a name shows as /?, and a template's errors
// start with its key. The numbers sit on three limits. 1e400 is past a double and is reported with
// its line in the text. 1e39 fits a double but not a float, whose largest value is about 3.4e38,
// and has no line. 4294967296 is 2^32, one more than 32 bits can hold.
constexpr BrokenFile kBrokenFiles[] = {
    {"unknown top-level key", R"({ "objects": [], "object": [] })",
     "object: unknown key (expected objects, templates, fixedStep)"},
    {"object without a name", R"({ "objects": [ { "active": true } ] })",
     "/?: name: missing or not a string"},
    {"unknown component type",
     R"({ "objects": [ { "name": "Odd", "components": [ { "type": "NoSuchThing" } ] } ] })",
     "/Odd: NoSuchThing: unknown component type"},
    // The base the driving scene's controller and its parts share is registered for references only.
    {"abstract component type",
     R"({ "objects": [ { "name": "Odd", "components": [ { "type": "LevelInPlay" } ] } ] })",
     "/Odd: LevelInPlay: an abstract component type (name one of its kinds)"},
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
    {"binding without a target",
     R"({ "objects": [ { "name": "B", "components": [ { "type": "Image" }, { "type": "Button", "OnClick": [
          { "type": "Image", "method": "SetFill" } ] } ] } ] })",
     "/B: Button.OnClick[0].target: missing (the object whose method is called)"},
    {"binding argument past 32 bits",
     R"({ "objects": [ { "name": "B", "components": [ { "type": "Image" }, { "type": "Button", "OnClick": [
          { "target": "/B", "type": "Image", "method": "SetFill", "arg": 4294967296 } ] } ] } ] })",
     "/B: Button.OnClick[0].arg: expected a 32-bit integer"},
    {"number past a double", R"({ "objects": [ { "name": "P", "position": [0, 1e400, 0] } ] })",
     "/P: position: not a finite number (line 1)"},
    {"number past a double in a component",
     "{ \"objects\": [ { \"name\": \"P\",\n \"components\": [ { \"type\": \"Image\", \"FillAmount\": -1e400 "
     "} ] } ] }",
     "/P: Image.FillAmount: not a finite number (line 2)"},
    {"position past a float", R"({ "objects": [ { "name": "P", "position": [1e39, 0, 0] } ] })",
     "/P: position: not a finite number"},
    {"scale past a float", R"({ "objects": [ { "name": "P", "scale": [1, -1e39, 1] } ] })",
     "/P: scale: not a finite number"},
    {"angle past a float", R"({ "objects": [ { "name": "P", "rotation": [0, 0, 1e39] } ] })",
     "/P: rotation: not a finite number"},
    {"zero quaternion", R"({ "objects": [ { "name": "P", "rotation": [0, 0, 0, 0] } ] })",
     "/P: rotation: a quaternion [x, y, z, w] must not be zero"},
    {"colour past a float",
     R"({ "objects": [ { "name": "P", "components": [ { "type": "Image", "Tint": [1, 1e39, 1, 1] } ] } ] })",
     "/P: Image.Tint: not a finite number"},
    {"float field past a float",
     R"({ "objects": [ { "name": "P", "components": [ { "type": "Image", "FillAmount": 1e39 } ] } ] })",
     "/P: Image.FillAmount: not a finite number"},
    {"unknown text alignment",
     R"({ "objects": [ { "name": "P", "components": [ { "type": "Text", "Alignment": "Centre" } ] } ] })",
     "/P: Text.Alignment: no text alignment named \"Centre\" (UpperLeft ... MiddleCenter ... LowerRight)"},
    {"broken template",
     R"({ "objects": [], "templates": { "Crate": { "name": "Crate", "components": [ { "type": "Nope" } ] } } })",
     "template Crate: /Crate: Nope: unknown component type"},
};

// GoogleTest takes only letters, digits and underscores in test names, while `what` has spaces and
// apostrophes, so it goes through CaseName first.
INSTANTIATE_TEST_SUITE_P(SceneLoader, BrokenSceneFiles, ::testing::ValuesIn(kBrokenFiles),
                         [](const auto& info) { return testing_support::CaseName(info.param.what); });

TEST(SceneLoader, InvalidJsonNamesTheFileAndLine) {
    World world;
    testing_support::SceneDir dir;
    const std::string file = dir.Write("broken.json", "{ \"objects\": [\n  { \"name\": } ] }");
    try {
        world.LoadSceneNow(file);
        FAIL() << "invalid JSON loaded";
    } catch (const SceneLoadError& e) {
        // A syntax error has the line directly after the file name, as in FILE:2:, where errors
        // about objects have FILE: and the path. Only the start is compared, as the parser's
        // detail follows it.
        EXPECT_EQ(std::string(e.what()).rfind(file + ":2: not valid JSON", 0), 0u) << e.what();
    }
}

// A scene read ahead loads as one read when loaded: the same objects, a broken file's error from the
// load itself, and a file changed after its read-ahead read as it is now.
TEST(SceneLoader, AFileReadAheadLoadsAsTheFileIsWhenLoaded) {
    testing_support::SceneDir dir;
    const std::string good = dir.Write("ahead.json", R"({ "objects": [ { "name": "Early" } ] })");
    const std::string broken = dir.Write("ahead_broken.json", "{ \"objects\": [\n  { \"name\": } ] }");
    const std::string changed = dir.Write("ahead_changed.json", R"({ "objects": [ { "name": "Before" } ] })");
    // The broken file is read ahead too. Nothing catches an exception here, so ReadAhead must keep
    // quiet about it and leave the error to LoadSceneNow.
    for (const std::string& file : {good, broken, changed})
        engine::SceneLoader::ReadAhead(file);
    // The rewrite falls between the read-ahead and the first load, so the text read ahead is out
    // of date by the time it is wanted.
    dir.Write("ahead_changed.json", R"({ "objects": [ { "name": "After" }, { "name": "Second" } ] })");
    World world;
    world.LoadSceneNow(good);
    EXPECT_NE(world.ActiveScene()->FindRoot("Early"), nullptr);
    world.LoadSceneNow(changed);
    EXPECT_EQ(world.ActiveScene()->FindRoot("Before"), nullptr)
        << "the text read ahead was kept past its change";
    // Second stands only in the new text, so finding it shows that the rewritten file was loaded.
    EXPECT_NE(world.ActiveScene()->FindRoot("Second"), nullptr);
    try {
        // The load itself must give the same file, line and wording as for a broken file that was
        // not read ahead.
        world.LoadSceneNow(broken);
        FAIL() << "a broken file read ahead loaded";
    } catch (const SceneLoadError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(broken + ":2: not valid JSON", 0), 0u) << e.what();
    }
}

// Nesting far past the cap (the loader would overflow its stack) is refused at the first level
// past it, naming the objects down to there: in the scene and in a template alike.
TEST(SceneLoader, DeepNestingIsRefusedWithThePath) {
    // `head` and `tail` enclose the same nested objects, once as the scene's objects and once as
    // the body of template T.
    struct Case {
        const char* what;
        std::string head, tail;
    };
    const std::vector<Case> cases = {
        {"objects", R"({ "objects": [ )", " ] }"},
        {"template", R"({ "objects": [], "templates": { "T": )", " } }"},
    };
    // 20,000 levels against the cap of 64 in the message: a loader that went down to the bottom
    // before counting would run out of stack instead of throwing.
    constexpr int kLevels = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.head;
        // Each level opens an object and its children array, and the second loop closes them with
        // one "] }" per level. The text is valid JSON, so the refusal has to come from the cap and
        // not from the syntax.
        for (int i = 0; i < kLevels; ++i)
            text += R"({ "name": "A", "children": [ )";
        for (int i = 0; i < kLevels; ++i)
            text += "] }";
        text += c.tail;
        World world;
        testing_support::SceneDir dir;
        const std::string file = dir.Write("deep.json", text);
        try {
            world.LoadSceneNow(file);
            FAIL() << "a scene nested " << kLevels << " deep loaded";
        } catch (const SceneLoadError& e) {
            const std::string message = e.what();
            // The start and the end of the long path are compared, not each level between. In both
            // cases the path follows the file name directly; no "template T: " stands before it.
            EXPECT_EQ(message.rfind(file + ": /A/A/A/A/A/A/A/A/A/A/A/A", 0), 0u) << message;
            EXPECT_TRUE(message.ends_with("/A: children: nested deeper than 64 levels")) << message;
        }
    }
}

TEST(SceneLoader, BuildListEntriesNameTheirFileAndField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Entries are named by their index from 0: in the first text the second entry lacks its file,
    // which gives scenes[1].file. An entry that is a bare string is reported as lacking a name.
    // For 1e400 the JSON library's own message follows the file name, and its start is what is
    // matched.
    const std::vector<Case> cases = {
        {R"({ "scenes": [ { "name": "MainMenu", "file": "scenes/MainMenu.json" }, { "name": "Playground" } ] })",
         "scenes[1].file: missing or not a string"},
        {R"({ "scenes": [ { "file": "scenes/MainMenu.json" } ] })",
         "scenes[0].name: missing or not a string"},
        {R"({ "scenes": [ "scenes/MainMenu.json" ] })", "scenes[0].name: missing or not a string"},
        {R"({ "levels": [] })", "scenes: expected an array of {name, file}"},
        {R"([ 1e400 ])", "[json.exception.out_of_range.406]"},
    };
    testing_support::SceneDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string file = dir.Write("build.json", c.text);
        try {
            (void)engine::Application::LoadBuildList(file);
            FAIL() << "a broken build list was read";
        } catch (const std::runtime_error& e) {
            // Caught as std::runtime_error, so the test asks for the file, the field and the
            // reason, and leaves the exact exception type open.
            EXPECT_EQ(std::string(e.what()).rfind(file + ": " + c.error, 0), 0u) << e.what();
        }
    }
}

// A file read once is kept in its parsed form; the same path with another text (of the same length
// here) is read anew.
TEST(SceneLoader, AFileWrittenAgainLoadsItsNewText) {
    testing_support::SceneDir dir;
    const std::string file = dir.Write("again.json", R"({ "objects": [ { "name": "A" } ] })");
    World world;
    world.LoadSceneNow(file);
    EXPECT_NE(world.ActiveScene()->FindRoot("A"), nullptr);
    // Only one letter differs, so the file's size stays the same and cannot be what tells the
    // loader to read again.
    dir.Write("again.json", R"({ "objects": [ { "name": "B" } ] })");
    world.LoadSceneNow(file);
    EXPECT_EQ(world.ActiveScene()->FindRoot("A"), nullptr);
    EXPECT_NE(world.ActiveScene()->FindRoot("B"), nullptr);
}

// The templates' check is passed over for a text already checked, but not where the check depended
// on more than the file: an object among the survivors that the next run lacks, or overrides that
// the next run sets. Each case loads the file twice, in two runs, and the second must fail.
TEST(SceneLoader, TemplatesAreCheckedAgainWhereTheRunDiffers) {
    struct Case {
        const char* what;
        // Whether the first World has an object /Kept that stays through the load, for the
        // template's reference to find.
        bool firstKeepsASurvivor;
        // Set on the second World only; the first load runs without them.
        std::vector<engine::FieldOverride> secondOverrides;
        const char* template_;
        const char* error;
    };
    // In the first case the template is sound only while an object /Kept exists. In the second it
    // is sound by itself, and the override breaks it by putting the word half where a number
    // belongs.
    const std::vector<Case> cases = {
        {"a survivor the second run lacks",
         true,
         {},
         R"({ "name": "T", "components": [
              { "type": "Wheel", "Visual": "/Kept" } ] })",
         "template T: /T: Wheel.Visual: no object at /Kept"},
        {"an override only the second run sets",
         false,
         {{"Image", "FillAmount", "half"}},
         R"({ "name": "T", "components": [ { "type": "Image" } ] })",
         "template T: /T: Image.FillAmount: override: not a number: half"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::SceneDir dir;
        const std::string file = dir.Write(
            "checked.json", std::string(R"({ "objects": [], "templates": { "T": )") + c.template_ + " } }");
        {
            // The first World ends with this block, before the second is made, so whatever the
            // second load still knows about the file was kept outside a World.
            World first;
            first.ActivateScene(std::make_unique<engine::Scene>("Before", -1));
            // Made before the load and marked to survive it, so the object is still there when the
            // template's reference to /Kept is looked up.
            if (c.firstKeepsASurvivor) first.DontDestroyOnLoad(first.CreateObject("Kept"));
            // The first load has to succeed. If it failed too, the error below would not show that
            // the check was made again.
            EXPECT_NO_THROW(first.LoadSceneNow(file));
        }
        World second;
        for (const engine::FieldOverride& o : c.secondOverrides)
            second.AddOverride(o);
        try {
            second.LoadSceneNow(file);
            FAIL() << "the second run loaded a template it cannot build";
        } catch (const SceneLoadError& e) {
            EXPECT_EQ(std::string(e.what()), file + ": " + c.error);
        }
    }
}

// A file that is not there gives the same SceneLoadError as a broken one, so a caller has one type
// to catch.
TEST(SceneLoader, MissingFileIsNamed) {
    World world;
    EXPECT_THROW(world.LoadSceneNow("no-such-scene.json"), SceneLoadError);
}

}  // namespace
