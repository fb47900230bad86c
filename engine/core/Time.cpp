/*
 * Keeps the engine's clock in one static shared by all callers. The frame loop drives it through
 * Reset, BeginFrame and SetInPhysicsStep; the getters only read it.
 */
#include "engine/core/Time.h"

namespace engine::core {

namespace {
struct Clock {
    float deltaTime = 0.0f;
    double sinceStart = 0.0;
    int frameCount = -1;
    int targetFrameRate = 60;
    bool inPhysicsStep = false;
};
Clock& TheClock() {
    static Clock clock;
    return clock;
}
}  // namespace

float Time::DeltaTime() {
    return TheClock().inPhysicsStep ? kFixedDeltaTime : TheClock().deltaTime;
}
float Time::SinceStart() {
    return static_cast<float>(TheClock().sinceStart);
}
int Time::FrameCount() {
    return TheClock().frameCount;
}
int Time::TargetFrameRate() {
    return TheClock().targetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    TheClock().targetFrameRate = framesPerSecond;
}

void Time::Reset() {
    TheClock() = Clock{};
}

void Time::BeginFrame(float deltaTime) {
    Clock& c = TheClock();
    // The count starts at -1, so the first call adds no time and begins frame 0. With frames of
    // 0.1 and 0.2, SinceStart reads 0, then 0.1.
    if (c.frameCount >= 0) {
        c.sinceStart += c.deltaTime;
    }
    c.deltaTime = deltaTime;
    ++c.frameCount;
}

void Time::SetInPhysicsStep(bool inStep) {
    TheClock().inPhysicsStep = inStep;
}

}  // namespace engine::core
