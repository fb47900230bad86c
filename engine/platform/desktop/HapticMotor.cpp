#include "engine/platform/HapticMotor.h"

#include <SDL2/SDL.h>

#include <atomic>

namespace engine::platform {

namespace {

// One controller buzz: strength of both motors (0 to 1) and length; `twice` repeats it after a
// gap as long as the buzz.
struct Rumble {
    float strength;
    Uint32 milliseconds;
    bool twice;
};

// Indexed by HapticPulse.
constexpr Rumble kRumbles[] = {
    {0.25f, 40, false},  // Light
    {0.5f, 70, false},   // Medium
    {1.0f, 120, false},  // Heavy
    {0.6f, 50, true},    // Success
    {0.8f, 300, false},  // Failure
};

bool controllersTried = false;
bool controllersAvailable = false;

// The controller in use; also read by SDL's timer thread for the second buzz of a pair.
// Controllers are never closed, so a pointer once stored stays valid (SDL reports a detached one
// and ignores its rumble).
std::atomic<SDL_GameController*> controllerInUse = nullptr;

// Whether SDL can reach game controllers; asks once.
bool ControllersAvailable() {
    if (!controllersTried) {
        controllersTried = true;
        controllersAvailable = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    return controllersAvailable;
}

// The first connected game controller, opened on first use; null when there is none or SDL has
// no controller support.
SDL_GameController* Controller() {
    if (!ControllersAvailable()) {
        return nullptr;
    }
    SDL_GameController* current = controllerInUse.load();
    if (current && SDL_GameControllerGetAttached(current)) {
        return current;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            if (SDL_GameController* opened = SDL_GameControllerOpen(i)) {
                controllerInUse.store(opened);
                return opened;
            }
        }
    }
    return nullptr;
}

void Buzz(SDL_GameController* controller, const Rumble& rumble) {
    const auto strength = static_cast<Uint16>(rumble.strength * 0xFFFF);
    // A controller without motors answers with an error; there is nothing to do about it.
    SDL_GameControllerRumble(controller, strength, strength, rumble.milliseconds);
}

// SDL timer callback for the second buzz of a pair; runs once.
Uint32 BuzzAgain(Uint32 /*interval*/, void* rumble) {
    if (SDL_GameController* controller = controllerInUse.load()) {
        Buzz(controller, *static_cast<const Rumble*>(rumble));
    }
    return 0;
}

}  // namespace

void HapticMotor::Prepare() {
    ControllersAvailable();
}

void HapticMotor::Play(HapticPulse pulse) {
    SDL_GameController* controller = Controller();
    if (!controller) {
        return;
    }
    const Rumble& rumble = kRumbles[static_cast<int>(pulse)];
    Buzz(controller, rumble);
    if (rumble.twice) {
        // SDL's timer data is a plain pointer; BuzzAgain only reads through it.
        SDL_AddTimer(2 * rumble.milliseconds, BuzzAgain, const_cast<Rumble*>(&rumble));
    }
}

}  // namespace engine::platform
