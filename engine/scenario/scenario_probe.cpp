/*
 * Supplies counters and small actions that scripts drive by name to observe the engine. The
 * counting routines raise public fields between waits on game time, real time or frames, and a
 * script reads those fields back. Describe ties the names used in scripts to the members.
 */
#include "engine/scenario/scenario_probe.h"

#include <stdexcept>

#include "engine/app/link_opener.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/time/clock.h"

namespace engine {

// Counts before it waits, so after 2.5 game seconds GameTicks has gone up by 3. The loop has no
// end of its own.
Routine ScenarioProbe::CountGame() {
    while (true) {
        ++GameTicks;
        co_await WaitForSeconds{1};
    }
}

Routine ScenarioProbe::CountReal() {
    while (true) {
        ++RealTicks;
        co_await WaitForSecondsRealtime{1};
    }
}

Routine ScenarioProbe::CountFrames() {
    while (true) {
        ++FrameTicks;
        co_await NextFrame{};
    }
}

// Waits before it counts, unlike CountGame, so a count of zero or less ends with nothing added.
// Both raise GameTicks, so running them together adds their ticks up.
Routine ScenarioProbe::CountGameFor(int ticks) {
    for (int i = 0; i < ticks; ++i) {
        co_await WaitForSeconds{1};
        ++GameTicks;
    }
}

void ScenarioProbe::SetTimeScale(float scale) {
    Time::SetTimeScale(scale);
}

void ScenarioProbe::KeepAcrossLoads() {
    DontDestroyOnLoad(&Owner());
}

void ScenarioProbe::LoadScene(const std::string& name) {
    World::Current().LoadScene(name);
}

void ScenarioProbe::OpenLink(const std::string& link) {
    (void)LinkOpener::Open(link);
}

void ScenarioProbe::WriteLog(const std::string& line) {
    Log::Write(line);
}

// When called through CallScenarioMethod, the exception is caught there and logged, and the script
// line does not fail.
void ScenarioProbe::Fail() {
    throw std::runtime_error("the probe was asked to fail");
}

// Scripts look members up by these strings, so renaming one here breaks scripts that use it.
void ScenarioProbe::Describe(TypeInfo<ScenarioProbe>& t) {
    t.Field("GameTicks", &ScenarioProbe::GameTicks)
        .Field("RealTicks", &ScenarioProbe::RealTicks)
        .Field("FrameTicks", &ScenarioProbe::FrameTicks)
        .Field("Clicks", &ScenarioProbe::Clicks)
        .Field("Label", &ScenarioProbe::Label)
        .Field("Weight", &ScenarioProbe::Weight)
        .Field("Flag", &ScenarioProbe::Flag)
        .Method("Clicked", &ScenarioProbe::Clicked)
        .Method("SetLabel", &ScenarioProbe::SetLabel)
        .Method("SetTimeScale", &ScenarioProbe::SetTimeScale)
        .Method("StopByName", &ScenarioProbe::StopByName)
        .Method("KeepAcrossLoads", &ScenarioProbe::KeepAcrossLoads)
        .Method("LoadScene", &ScenarioProbe::LoadScene)
        .Method("OpenLink", &ScenarioProbe::OpenLink)
        .Method("WriteLog", &ScenarioProbe::WriteLog)
        .Method("Fail", &ScenarioProbe::Fail)
        .Routine("CountGame", &ScenarioProbe::CountGame)
        .Routine("CountReal", &ScenarioProbe::CountReal)
        .Routine("CountFrames", &ScenarioProbe::CountFrames)
        .Routine("CountGameFor", &ScenarioProbe::CountGameFor);
}

}  // namespace engine
