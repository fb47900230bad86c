/*
 * Turns uneven frame times into fixed physics steps and drives the scene and systems stage by
 * stage. Each stage runs for all systems before the next begins, and time too short for a step
 * stays in `_physicsTime` for later frames.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>

#include "engine/core/FrameSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine::core {

namespace {
// Frame times are sums of floats: allow for rounding so that three 1/150 s frames make a step.
constexpr double kStepTolerance = 1e-6;
}  // namespace

FrameLoop::FrameLoop(Scene& scene) : _scene(&scene) {
    Time::Reset();
}

void FrameLoop::AddSystem(FrameSystem& system) {
    _systems.push_back(&system);
}

void FrameLoop::RemoveSystem(FrameSystem& system) {
    _systems.erase(std::remove(_systems.begin(), _systems.end(), &system), _systems.end());
}

void FrameLoop::RunFrame(float deltaTime) {
    // Negative times become 0. The cap bounds the catch-up: a third of a second holds 16 steps of
    // 0.02 s, or 17 with time left over.
    const float dt = std::clamp(deltaTime, 0.0f, Time::kMaxDeltaTime);
    Time::BeginFrame(dt);

    for (FrameSystem* s : _systems) {
        s->BeginFrame(_frame);
    }
    _scene->RunStarts();

    _physicsTime += dt;
    const double step = Time::kFixedDeltaTime;
    while (_physicsTime + kStepTolerance >= step) {
        // May leave a tiny negative remainder when the tolerance let the step through; the next
        // frame's time absorbs it.
        _physicsTime -= step;
        Time::SetInPhysicsStep(true);
        _scene->RunFixedUpdates();
        for (FrameSystem* s : _systems) {
            s->StepPhysics(Time::kFixedDeltaTime);
        }
        Time::SetInPhysicsStep(false);
    }

    for (FrameSystem* s : _systems) {
        s->DispatchEvents();
    }
    _scene->RunUpdates();
    _scene->RunRoutines();
    _scene->RunLateUpdates();
    for (FrameSystem* s : _systems) {
        s->AdvanceTweens(dt);
    }
    for (FrameSystem* s : _systems) {
        s->Render();
    }
    _scene->FlushDestroyed();
    ++_frame;
}

}  // namespace engine::core
