#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"

namespace engine {

// Test support, not game code: a component that test scenes and scenario scripts use to watch the
// engine's routines, clicks and time from the outside. It counts what happens to it in fields the
// scripts read.
class ScenarioProbe : public Component {
public:
    int GameTicks = 0;   // CountGame: one at its start, then one per game second
    int RealTicks = 0;   // CountReal: the same in real seconds
    int FrameTicks = 0;  // CountFrames: one per frame
    int Clicks = 0;      // Clicked, from button bindings
    std::string Label;
    float Weight = 0.3f;
    bool Flag = false;

    // Routines.
    Routine CountGame();
    Routine CountReal();
    Routine CountFrames();
    // Counts `ticks` game seconds, then ends.
    Routine CountGameFor(int ticks);

    // Methods for scripts and bindings.
    void Clicked() { ++Clicks; }
    void SetLabel(const std::string& label) { Label = label; }
    void SetTimeScale(float scale);
    void StopByName(const std::string& name) { StopRoutine(name); }
    // Makes the probe's object a survivor of scene loads, which a new run of the app must not see.
    void KeepAcrossLoads();
    // Loads a scene by name at the end of the frame, as a level exit would: lets a script bring the
    // menu back while the run's survivors live on.
    void LoadScene(const std::string& name);
    void WriteLog(const std::string& line);
    void OpenLink(const std::string& link);
    // Throws, as a broken component would: the engine must log it and keep going.
    void Fail();

    static void Describe(TypeInfo<ScenarioProbe>& t);
};

}  // namespace engine
