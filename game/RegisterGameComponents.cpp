/*
 * Ties each of the game's component classes to the text name the engine's global component
 * registry knows it by. It is one flat list with no state of its own, and GameSession passes the
 * same registry to the state dump.
 */
#include "RegisterGameComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/analytics/FB_Analytics.h"
#include "game/analytics/GA_Analytics.h"
#include "game/audio/AudioMaster.h"
#include "game/camera/CameraController.h"
#include "game/crowd/AnimalsPack.h"
#include "game/crowd/AnimalsPoint.h"
#include "game/crowd/Multiplier.h"
#include "game/crowd/Penguin.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSettings.h"
#include "game/ice/Geyser.h"
#include "game/ice/IceLine.h"
#include "game/ice/IceMaster.h"
#include "game/ice/IceTriangle.h"
#include "game/ice/Iceberg.h"
#include "game/pool/IcebergPart.h"
#include "game/pool/ObjectsPool.h"
#include "game/pool/PoolingObject.h"
#include "game/ship/InputPanel.h"
#include "game/ship/PlayerController.h"
#include "game/ship/ShipModelController.h"
#include "game/template/Level.h"
#include "game/template/Map.h"
#include "game/ui/BadCollectEffect.h"
#include "game/ui/CollectEffect.h"
#include "game/ui/CompleteWindow.h"
#include "game/ui/FailWindow.h"
#include "game/ui/Interface.h"
#include "game/ui/PointsCountWindow.h"
#include "game/ui/Rotator.h"
#include "game/ui/Settings.h"
#include "game/ui/TickEffect.h"
#include "game/vantor/CreativeHand.h"
#include "game/vantor/GameStatusHelper.h"

namespace FloeRunner {

// A new component class needs a line here before scenes and templates can hold it, so the list has
// to be filled before a scene that uses these components is loaded.
void RegisterGameComponents() {
    auto& registry = engine::assets::ComponentRegistry::Global();
    // The class in angle brackets and the quoted name are independent: renaming a class in C++
    // leaves its registered name as it was, while changing the string also means changing the data
    // that refers to it.
    registry.Add<GameManager>("GameManager");
    registry.Add<LevelManager>("LevelManager");
    registry.Add<LevelSettings>("LevelSettings");
    registry.Add<AudioMaster>("AudioMaster");
    registry.Add<ObjectsPool>("ObjectsPool");
    registry.Add<PoolingObject>("PoolingObject");
    registry.Add<IcebergPart>("IcebergPart");
    registry.Add<Penguin>("Penguin");
    registry.Add<AnimalsPack>("AnimalsPack");
    registry.Add<AnimalsPoint>("AnimalsPoint");
    registry.Add<Multiplier>("Multiplier");
    registry.Add<ShipModelController>("ShipModelController");
    registry.Add<PlayerController>("PlayerController");
    registry.Add<InputPanel>("InputPanel");
    registry.Add<CameraController>("CameraController");
    registry.Add<IceMaster>("IceMaster");
    registry.Add<IceLine>("IceLine");
    registry.Add<IceTriangle>("IceTriangle");
    registry.Add<Iceberg>("Iceberg");
    registry.Add<Geyser>("Geyser");
    registry.Add<Interface>("Interface");
    registry.Add<PointsCountWindow>("PointsCountWindow");
    registry.Add<CompleteWindow>("CompleteWindow");
    registry.Add<FailWindow>("FailWindow");
    registry.Add<CollectEffect>("CollectEffect");
    registry.Add<BadCollectEffect>("BadCollectEffect");
    registry.Add<Settings>("Settings");
    registry.Add<Rotator>("Rotator");
    registry.Add<TickEffect>("TickEffect");
    registry.Add<Map>("Map");
    registry.Add<Level>("Level");
    // These two live in nested namespaces but are registered under their bare names. The
    // registered names share one space, so a class of the same name in another namespace would
    // need a different string.
    registry.Add<Vantor::Creative::CreativeHand>("CreativeHand");
    registry.Add<Vantor::Saves::GameStatusHelper>("GameStatusHelper");
    // The two analytics bridges are declared outside any namespace, and the unqualified names
    // still resolve to them from inside FloeRunner.
    registry.Add<GA_Analytics>("GA_Analytics");
    registry.Add<FB_Analytics>("FB_Analytics");
}

}  // namespace FloeRunner
