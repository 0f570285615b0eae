#pragma once

namespace engine {

class Component;
class Scene;

// A platform service that takes part in the frame (UI input, HTTP, physics, rendering). Systems are
// called in the order they were added, at the named steps of World::Frame.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // The input step: input events and everything that reports from outside the frame (downloads, ads).
    virtual void OnInput() {}
    // The physics steps: once per step, after the components' FixedUpdate.
    virtual void OnFixedStep(double /*step*/) {}
    // The render step.
    virtual void OnRender() {}
    // A component was switched off, or its object left the active scene, at this moment (any step).
    // Components destroyed are not reported here.
    virtual void OnSwitchedOff(Component&) {}
    // The scene load step, before the old scene's objects are destroyed.
    virtual void OnSceneUnloading(Scene&) {}
    // The app ends (or a scenario file is done): drop all per-run state.
    virtual void OnShutdown() {}
};

}  // namespace engine
