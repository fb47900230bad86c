#pragma once

#include <vector>

namespace engine::core {

class FrameSystem;
class Scene;

/// Runs frames of a scene in the engine's one frame order:
/// input -> Start of new components -> physics steps (each: physics-step hooks, world step,
/// trigger contacts; as many 0.02 s steps as the accumulated time holds) -> events (interface
/// clicks), then frame ticks -> routines -> late ticks -> tweens -> drawing -> end-of-frame
/// destruction.
class FrameLoop {
public:
    explicit FrameLoop(Scene& scene);

    /// Systems are called in the order they were added; the loop does not own them.
    void AddSystem(FrameSystem& system);
    void RemoveSystem(FrameSystem& system);

    /// Runs one frame of `deltaTime` seconds (capped at a third of a second).
    void RunFrame(float deltaTime);
    /// Frames run so far.
    int FrameCount() const { return _frame; }
    Scene& GetScene() const { return *_scene; }

private:
    Scene* _scene;
    std::vector<FrameSystem*> _systems;
    double _physicsTime = 0.0;
    int _frame = 0;
};

}  // namespace engine::core
