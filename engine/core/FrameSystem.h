#pragma once

namespace engine::core {

/// A subsystem that the frame loop calls at its own stages (input, physics world, events,
/// tweens, drawing). Every stage is optional.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    /// First thing in a frame: read the platform's input for this frame.
    virtual void BeginFrame(int /*frame*/) {}
    /// After the components' physics-step hooks: advance the world by `step` seconds and
    /// deliver its contacts.
    virtual void StepPhysics(float /*step*/) {}
    /// At the start of the update stage, before any component's Update: deliver the frame's
    /// events to game code (interface clicks). What a handler creates starts in the next frame.
    virtual void DispatchEvents() {}
    /// After the late ticks: advance tweens by `deltaTime` seconds.
    virtual void AdvanceTweens(float /*deltaTime*/) {}
    /// Draw the frame.
    virtual void Render() {}
};

}  // namespace engine::core
