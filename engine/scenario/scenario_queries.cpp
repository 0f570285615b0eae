/*
 * Answers a script's queries by reading engine state and formatting it as text. RunScenarioQuery
 * looks the first word up in kQueries, checks the argument count and any need for a loaded scene,
 * then calls the row's reader with the name stripped off. Readers index their arguments without
 * checking, so a row's MinArgs must cover whatever its reader uses unconditionally. Those that
 * take a REF resolve it through Object, and a missing object, component or field ends in a
 * ScenarioFailure instead of a default value.
 */
#include "engine/scenario/scenario_queries.h"

#include <array>

#include "engine/ads/ad_service.h"
#include "engine/app/app_session.h"
#include "engine/app/application.h"
#include "engine/app/link_opener.h"
#include "engine/app/platform.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/screen.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/render_settings.h"
#include "engine/scenario/scenario_context.h"
#include "engine/scenario/scenario_refs.h"
#include "engine/scenario/scenario_value.h"
#include "engine/store/settings_store.h"
#include "engine/ui/canvas_space.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace engine {
namespace {

// Resolves the first argument as a REF. LaunchedWorld() throws before a launch, so readers built
// on this fail the line even if their row were marked as needing no scene.
GameObject& Object(ScenarioContext& context, ScenarioArgs args) {
    return ResolveScenarioRef(context.LaunchedWorld(), args[0]);
}

// ---- Objects and widgets ----

std::string Active(ScenarioContext& c, ScenarioArgs a) {
    // Takes the object's parents into account, where self-active reads the object's own switch
    // alone.
    return FormatBool(Object(c, a).ActiveInHierarchy());
}
std::string SelfActive(ScenarioContext& c, ScenarioArgs a) {
    return FormatBool(Object(c, a).ActiveSelf());
}
std::string Position(ScenarioContext& c, ScenarioArgs a) {
    return FormatVec3(Object(c, a).Position());
}
std::string Rotation(ScenarioContext& c, ScenarioArgs a) {
    return FormatVec3(Object(c, a).Rotation().ToEuler());
}
std::string Distance(ScenarioContext& c, ScenarioArgs a) {
    const Vec3 from = Object(c, a).Position();
    // Dropping the first argument puts the second REF at index 0, where Object looks for it.
    const Vec3 to = Object(c, a.subspan(1)).Position();
    return FormatNumber((to - from).Length());
}
// Shared by screen-rect and on-screen so that both judge the same rectangle: the widget's rect
// converted from canvas to screen coordinates. The component lookup is made only for its failure,
// which gives an object without a RectTransform a clear message.
UiRect ScreenRect(ScenarioContext& c, ScenarioArgs a) {
    const GameObject& object = Object(c, a);
    (void)RequireComponent<RectTransform>(object, "rect transform");
    return CanvasSpace::ToScreen(WidgetRect(object));
}
std::string ScreenRectValue(ScenarioContext& c, ScenarioArgs a) {
    const UiRect r = ScreenRect(c, a);
    return FormatNumber(r.X) + "," + FormatNumber(r.Y) + "," + FormatNumber(r.Width) + "," +
           FormatNumber(r.Height);
}
std::string OnScreen(ScenarioContext& c, ScenarioArgs a) {
    // A widget laid flush with an edge may pass it by a rounding error.
    constexpr float kSlack = 0.01f;
    const UiRect r = ScreenRect(c, a);
    // The whole rect must fit, so a widget partly off screen gives false. On a screen 1280 wide, a
    // right edge at 1280.005 passes and one at 1280.02 does not.
    return FormatBool(r.X >= -kSlack && r.Y >= -kSlack && r.X + r.Width <= Screen::Width() + kSlack &&
                      r.Y + r.Height <= Screen::Height() + kSlack);
}
std::string ParentPath(ScenarioContext& c, ScenarioArgs a) {
    const GameObject* parent = Object(c, a).Parent();
    // An object at the root has no parent and gives an empty string, not a failure.
    return parent ? parent->Path() : std::string();
}

std::string Interactable(ScenarioContext& c, ScenarioArgs a) {
    return FormatBool(RequireComponent<Button>(Object(c, a), "button").Interactable);
}

std::string TextValue(ScenarioContext& c, ScenarioArgs a) {
    return RequireComponent<Text>(Object(c, a), "text widget").Value;
}

std::string Fill(ScenarioContext& c, ScenarioArgs a) {
    return FormatNumber(RequireComponent<Image>(Object(c, a), "image").FillAmount());
}

std::string Intensity(ScenarioContext& c, ScenarioArgs a) {
    return FormatNumber(RequireComponent<Light>(Object(c, a), "light").Intensity);
}

std::string Plays(ScenarioContext& c, ScenarioArgs a) {
    return FormatNumber(RequireComponent<AudioSource>(Object(c, a), "audio source").PlayCount());
}

std::string BoxColliderOn(ScenarioContext& c, ScenarioArgs a) {
    return FormatBool(RequireComponent<BoxCollider>(Object(c, a), "box collider").Enabled());
}

std::string AnimatorBool(ScenarioContext& c, ScenarioArgs a) {
    // The second argument is the parameter name; the row demands exactly two arguments, so a[1]
    // exists here.
    return FormatBool(RequireComponent<Animator>(Object(c, a), "animator").GetBool(a[1]));
}

// Types whose components carry no enabled flag of their own, as a transform, a material or a
// rigid body: `enabled` on a box with a body reads the collider's flag.
bool HasEnabledFlag(const Component& component) {
    // Names are compared exactly, so a type derived from one of these under another name still
    // counts as having a flag.
    constexpr std::array<std::string_view, 3> flagless{"RectTransform", "Material", "Rigidbody"};
    for (std::string_view name : flagless)
        if (component.Type().Name == name) return false;
    return true;
}

std::string Enabled(ScenarioContext& c, ScenarioArgs a) {
    GameObject& object = Object(c, a);
    // With a type named, the first component of that type or a derived one answers, and the
    // flagless list is not consulted.
    if (a.size() == 2) {
        const TypeDesc& type = RequireType(a[1]);
        Component* component = FindComponentOfType(object, type);
        if (!component) FailMissingComponent(object, type.Name);
        return FormatBool(component->Enabled());
    }
    // Without a type, the object must have exactly one live component with a flag. A box collider
    // beside a Rigidbody reads the collider; add an audio source and the query fails, naming both
    // candidates, because picking one would make the answer depend on component order.
    Component* found = nullptr;
    for (const auto& component : object.Components()) {
        if (!component->IsAlive() || !HasEnabledFlag(*component)) continue;
        if (found)
            throw ScenarioFailure(DescribeObject(object) +
                                  " has more than one component with an enabled flag (" + found->Type().Name +
                                  ", " + component->Type().Name + "): name the type");
        found = component.get();
    }
    if (!found) FailMissingComponent(object, "component with an enabled flag");
    return FormatBool(found->Enabled());
}

std::string Field(ScenarioContext& c, ScenarioArgs a) {
    GameObject& object = Object(c, a);
    // The first live component whose type has the field wins, in the object's component order.
    // This pass finishes over all components before statics are tried, so a field found on a later
    // component beats a static of the same name on an earlier one.
    for (const auto& component : object.Components()) {
        if (!component->IsAlive()) continue;
        if (const FieldDesc* field = component->Type().FindField(a[1]))
            return FormatFieldValue(*field, field->Get(*component));
    }
    // A class's static read through one of its components, as game code may write it.
    for (const auto& component : object.Components()) {
        if (!component->IsAlive()) continue;
        if (const FieldDesc* field = component->Type().FindStatic(a[1]))
            return FormatFieldValue(*field, field->GetStatic());
    }
    // Reached only when both passes found nothing, so a misspelt field name fails the line instead
    // of reading as empty.
    throw ScenarioFailure(DescribeObject(object) + " has no component with a field " + a[1]);
}

std::string Routines(ScenarioContext& c, ScenarioArgs a) {
    // Adds up the running routines of that name over the object's live components. None running
    // gives 0, so a script can check that a routine has ended; a misspelt routine name is not
    // reported here.
    int running = 0;
    for (const auto& component : Object(c, a).Components())
        if (component->IsAlive()) running += component->RunningRoutines(a[1]);
    return FormatNumber(running);
}

std::string Count(ScenarioContext& c, ScenarioArgs a) {
    const TypeDesc& type = RequireType(a[0]);
    int alive = 0;
    // Null entries and components no longer alive are skipped. Nothing here tests whether an
    // object is active or a component enabled, so neither state affects the count.
    for (Component* component : c.LaunchedWorld().AllComponents())
        if (component && component->IsAlive() && type.IsInstance(*component)) ++alive;
    return FormatNumber(alive);
}

// ---- Game state and the store ----

std::string Static(ScenarioContext&, ScenarioArgs a) {
    const std::string& qualified = a[0];
    // Splits at the first dot: Player.Lives looks for the static Lives on the type Player. Any
    // later dot stays in the field name.
    size_t dot = qualified.find('.');
    if (dot == std::string::npos) throw ScenarioFailure("static needs Class.Field, got " + qualified);
    const TypeDesc& type = RequireType(std::string_view(qualified).substr(0, dot));
    const FieldDesc* field = type.FindStatic(std::string_view(qualified).substr(dot + 1));
    if (!field) throw ScenarioFailure(type.Name + " has no static field " + qualified.substr(dot + 1));
    return FormatFieldValue(*field, field->GetStatic());
}

std::string StoreInt(ScenarioContext& c, ScenarioArgs a) {
    // The store is reached through GetWorld(), not LaunchedWorld(), so the store queries also work
    // before a launch, in line with their rows.
    return FormatNumber(c.GetWorld().Store().GetInt(a[0]));
}
std::string StoreString(ScenarioContext& c, ScenarioArgs a) {
    return c.GetWorld().Store().GetString(a[0]);
}
std::string HasKey(ScenarioContext& c, ScenarioArgs a) {
    return FormatBool(c.GetWorld().Store().HasKey(a[0]));
}

// ---- The app ----

std::string SceneName(ScenarioContext& c, ScenarioArgs) {
    Scene* scene = c.LaunchedWorld().ActiveScene();
    // A launched world can still lack an active scene, so this is checked apart from the launch
    // itself.
    if (!scene) throw ScenarioFailure("no scene is loaded");
    return scene->Name();
}

std::string TimeScale(ScenarioContext& c, ScenarioArgs) {
    return FormatNumber(c.GetWorld().GetClock().TimeScale());
}
std::string Quality(ScenarioContext&, ScenarioArgs) {
    // Render settings, like the audio pause, quit flag, log and opened links below, are read from
    // statics, which is why these readers ignore the context.
    return FormatNumber(RenderSettings::GetQualityLevel());
}
std::string Fog(ScenarioContext&, ScenarioArgs) {
    return FormatBool(RenderSettings::Fog);
}
std::string Ambient(ScenarioContext&, ScenarioArgs) {
    return FormatColor(RenderSettings::AmbientLight);
}
std::string AudioPaused(ScenarioContext&, ScenarioArgs) {
    return FormatBool(AudioListener::Pause);
}
std::string Quit(ScenarioContext&, ScenarioArgs) {
    return FormatBool(Application::QuitRequested());
}
std::string LogCount(ScenarioContext&, ScenarioArgs a) {
    return FormatNumber(Log::Count(a[0]));
}

std::string Links(ScenarioContext&, ScenarioArgs) {
    std::string joined;
    // The separator goes before every link but the first: links a and b give "a | b", and no links
    // give an empty string.
    for (const std::string& link : LinkOpener::Opened())
        joined += (joined.empty() ? "" : " | ") + link;
    return joined;
}

std::string Sky(ScenarioContext&, ScenarioArgs) {
    Material* sky = RenderSettings::Skybox.Get();
    // No skybox gives an empty string, so a script can test for its absence.
    return sky ? sky->Name() : std::string();
}

// Goes through Session(), so the ads queries answer before a launch but fail while no app is
// running. The session is looked up on each call, so after a restart the new session's ad is read.
const RewardedVideoAd& Video(ScenarioContext& c) {
    return c.Session().GetPlatform().Ads().RewardedVideo();
}
std::string AdsLoads(ScenarioContext& c, ScenarioArgs) {
    return FormatNumber(Video(c).LoadsRequested());
}
std::string AdsShowing(ScenarioContext& c, ScenarioArgs) {
    return FormatBool(Video(c).IsShowing());
}
std::string AdsRequest(ScenarioContext& c, ScenarioArgs) {
    const auto& request = Video(c).LastRequest();
    // Until an ad has been requested there is nothing to describe, and the value is empty.
    return request ? request->Describe() : std::string();
}

// The one place that lists the queries of the format. A row without a reader belongs to a part
// of the engine not built yet: the query fails its line rather than reading something else.
constexpr ScenarioQuery kQueries[] = {
    {"active", 1, 1, "active REF", true, Active},
    {"self-active", 1, 1, "self-active REF", true, SelfActive},
    {"interactable", 1, 1, "interactable REF", true, Interactable},
    {"enabled", 1, 2, "enabled REF [TYPE]", true, Enabled},
    {"text", 1, 1, "text REF", true, TextValue},
    {"fill", 1, 1, "fill REF", true, Fill},
    {"field", 2, 2, "field REF NAME", true, Field},
    {"static", 1, 1, "static Class.Field", false, Static},
    {"int", 1, 1, "int KEY", false, StoreInt},
    {"string", 1, 1, "string KEY", false, StoreString},
    {"has-key", 1, 1, "has-key KEY", false, HasKey},
    {"scene", 0, 0, "scene", true, SceneName},
    {"timescale", 0, 0, "timescale", false, TimeScale},
    {"quality", 0, 0, "quality", false, Quality},
    {"fog", 0, 0, "fog", false, Fog},
    {"sky", 0, 0, "sky", false, Sky},
    {"ambient", 0, 0, "ambient", false, Ambient},
    {"intensity", 1, 1, "intensity REF", true, Intensity},
    {"audio-paused", 0, 0, "audio-paused", false, AudioPaused},
    {"plays", 1, 1, "plays REF", true, Plays},
    {"position", 1, 1, "position REF", true, Position},
    {"rotation", 1, 1, "rotation REF", true, Rotation},
    {"distance", 2, 2, "distance REF REF", true, Distance},
    {"screen-rect", 1, 1, "screen-rect REF", true, ScreenRectValue},
    {"on-screen", 1, 1, "on-screen REF", true, OnScreen},
    {"parent", 1, 1, "parent REF", true, ParentPath},
    {"animator", 2, 2, "animator REF PARAM", true, AnimatorBool},
    {"collider", 1, 1, "collider REF", true, BoxColliderOn},
    {"log-count", 1, 1, "log-count TEXT", false, LogCount},
    {"links", 0, 0, "links", false, Links},
    {"quit", 0, 0, "quit", false, Quit},
    {"ads-loads", 0, 0, "ads-loads", false, AdsLoads},
    {"ads-showing", 0, 0, "ads-showing", false, AdsShowing},
    {"ads-request", 0, 0, "ads-request", false, AdsRequest},
    {"routines", 2, 2, "routines REF NAME", true, Routines},
    {"count", 1, 1, "count Type", true, Count},
};

}  // namespace

// Checks a query without running it: whether the query has a reader or a scene is loaded is left
// to RunScenarioQuery. The returned reference points into the constant table, so it stays valid
// for the whole run.
const ScenarioQuery& CheckScenarioQuery(ScenarioArgs words) {
    if (words.empty()) throw ScenarioFailure("missing query");
    const ScenarioQuery* query = nullptr;
    // The loop runs on after a match, so of two rows with the same name the later would win; names
    // in the table must stay unique.
    for (const ScenarioQuery& q : kQueries)
        if (q.Name == words[0]) query = &q;
    if (!query) throw ScenarioFailure("unknown query " + words[0]);
    // The query name is not an argument: "distance @A #B" is three words and two arguments, which
    // fits its row.
    int args = static_cast<int>(words.size()) - 1;
    if (args < query->MinArgs || args > query->MaxArgs)
        throw ScenarioFailure("usage: " + std::string(query->Usage));
    return *query;
}

std::string RunScenarioQuery(ScenarioContext& context, ScenarioArgs words) {
    const ScenarioQuery& query = CheckScenarioQuery(words);
    if (!query.Read) throw ScenarioFailure(std::string(query.Name) + " is not available yet");
    // Called only for its exception. It fails a query such as count before its reader runs, so the
    // message is about the missing launch and not about the arguments.
    if (query.NeedsScene) (void)context.LaunchedWorld();
    // Strips the name so that a reader's a[0] is the first real argument.
    return query.Read(context, words.subspan(1));
}

}  // namespace engine
