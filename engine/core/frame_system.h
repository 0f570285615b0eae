#pragma once

namespace engine {

class Component;
class Scene;

// A platform service that takes part in the frame (UI input, HTTP, physics, rendering). Systems are
// called in the order they were added, at the steps of the frame that ARCHITECTURE.md lists.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // Step 1: input events and everything that reports from outside the frame (downloads, ads).
    virtual void OnInput() {}
    // Step 3, once per physics step, after the components' FixedUpdate.
    virtual void OnFixedStep(double /*step*/) {}
    // Step 7.
    virtual void OnRender() {}
    // A component was switched off, or its object left the active scene, at this moment (any step).
    // Components destroyed are not reported here.
    virtual void OnSwitchedOff(Component&) {}
    // Step 9, before the old scene's objects are destroyed.
    virtual void OnSceneUnloading(Scene&) {}
    // The app ends (or a scenario file is done): drop all per-run state.
    virtual void OnShutdown() {}
};

}  // namespace engine
