#include "game/GameRun.h"

#include "engine/run/RunContext.h"
#include "game/RegisterGameComponents.h"
#include "game/audio/AudioMaster.h"
#include "game/audio/AudioMasterSound.h"
#include "game/crowd/AnimalsPack.h"
#include "game/crowd/Penguin.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSound.h"
#include "game/vantor/Analytics.h"
#include "game/vantor/Saves.h"

namespace FloeRunner {

namespace {
// Holds nothing of its own: one serves every run.
AudioMasterSound sound;
}  // namespace

void GameRun::Begin(engine::run::RunContext& run) {
    RegisterGameComponents();
    Vantor::Saves::Saves::SetCurrentScene(&run.Scene());
    GameSound::SetCurrent(&sound);
    GameManager::ApplyAnimalsDispersion.Add(&AnimalsPack::ApplyAnimalsDispersion);
    run.AtEnd(&GameRun::End);
}

void GameRun::End() {
    Vantor::Saves::Saves::Unload();
    Vantor::Analytics::Analytics::Clear();
    AudioMaster::ResetStatics();
    GameSound::SetCurrent(nullptr);
    GameManager::ApplyAnimalsDispersion.Clear();
    AnimalsPack::ApplyAnimalsDispersion(0.0f);
    Penguin::ResetClassValues();
}

}  // namespace FloeRunner
