#include "game/GameRun.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/run/RunContext.h"
#include "game/RegisterGameComponents.h"
#include "game/audio/AudioMaster.h"
#include "game/audio/AudioMasterSound.h"
#include "game/crowd/AnimalsPack.h"
#include "game/crowd/Penguin.h"
#include "game/flow/GameConstants.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSound.h"
#include "game/ice/IceMaster.h"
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
    if (engine::physics::PhysicsWorld* physics = engine::physics::PhysicsWorld::Current()) {
        // The plates of the ice field overlap their neighbours' bounds, and only the ship and
        // icebergs need their contacts; thrown pieces only fly and sink.
        physics->SetLayersCollide(GameConstants::ICE_LAYER, GameConstants::ICE_LAYER, false);
        for (int layer = 0; layer < engine::physics::PhysicsWorld::kLayerCount; ++layer) {
            physics->SetLayersCollide(GameConstants::ICE_PIECES_LAYER, layer, false);
        }
        // A level's own objects wait only for the ship, and icebergs break plates too: kept
        // apart, however many of them stand in one spot they make no pairs among themselves.
        constexpr int icebergs = GameConstants::ICEBERGS_LAYER;
        constexpr int track = GameConstants::TRACK_OBJECTS_LAYER;
        physics->SetLayersCollide(icebergs, icebergs, false);
        physics->SetLayersCollide(icebergs, track, false);
        physics->SetLayersCollide(track, track, false);
        physics->SetLayersCollide(track, GameConstants::ICE_LAYER, false);
    }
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
    IceMaster::ResetStatics();
}

}  // namespace FloeRunner
