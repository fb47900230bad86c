#pragma once

namespace engine::core {

/// The engine's clock, advanced by the frame loop. All values are in seconds.
class Time {
public:
    /// Length of the physics step.
    static constexpr float kFixedDeltaTime = 0.02f;
    /// The longest frame time the loop accepts; longer frames are cut to this.
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

    /// Time of the current frame; inside a physics step, the physics step time.
    static float DeltaTime();
    /// Length of the physics step (0.02).
    static float FixedDeltaTime() { return kFixedDeltaTime; }
    /// Time since the loop started, at the beginning of the current frame.
    static float SinceStart();
    /// Frames begun since the loop started; the first frame is 0.
    static int FrameCount();
    /// Frame rate the platform aims for; 60 unless changed.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Driven by the frame loop.
    static void Reset();
    static void BeginFrame(float deltaTime);
    static void SetInPhysicsStep(bool inStep);
};

}  // namespace engine::core
