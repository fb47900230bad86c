/*
 * Holds a pointer to the current sound without owning it, so it must be cleared before that sound
 * is destroyed; without one, effects are dropped.
 */
#include "game/flow/GameSound.h"

namespace FloeRunner {

namespace {
GameSound* current = nullptr;
}

GameSound* GameSound::Current() {
    return current;
}

void GameSound::SetCurrent(GameSound* sound) {
    current = sound;
}

void GameSound::Play(AudioEffectType et) {
    if (current) {
        current->PlayEffect(et);
    }
}

bool GameSound::IsEnabled() {
    return current && current->Enabled();
}

}  // namespace FloeRunner
