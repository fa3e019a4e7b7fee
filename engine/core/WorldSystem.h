#pragma once

namespace engine {

class World;

// An engine service (input, physics, rendering, audio) plugged into the frame at fixed points.
// The world calls these in frame order; see World::Tick.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void PollInput(World&) {}
    // Inside each physics step, after every FixedUpdate: push moved transforms to the bodies.
    virtual void SyncTransforms(World&) {}
    virtual void StepPhysics(World&, float /*dt*/) {}
    // Contact callbacks of the step just simulated.
    virtual void DispatchContacts(World&) {}
    virtual void Render(World&) {}
    virtual void EndOfFrame(World&) {}
};

} // namespace engine
