#include "game/template/Map.h"

#include <glm/vec3.hpp>

#include "engine/assets/AssetError.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "game/template/Level.h"
#include "game/vantor/Saves.h"

using engine::core::GameObject;
using engine::core::Log;
using Vantor::Saves::Saves;

namespace {

// The first Level on `object` or its active descendants, depth first, leaving out those whose
// destruction is already asked for (an earlier load's, in the same frame).
Level* FindLevel(const GameObject& object) {
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) {
        return nullptr;
    }
    if (Level* level = object.GetComponent<Level>()) {
        return level;
    }
    for (const engine::core::Transform* child : object.GetTransform().Children()) {
        if (Level* level = FindLevel(child->GetGameObject())) {
            return level;
        }
    }
    return nullptr;
}

}  // namespace

std::string Map::LevelPath(int location) {
    return std::string(LEVELS_FOLDER) + "/Level_" + std::to_string(location);
}

void Map::Reflect(engine::assets::TypeBuilder<Map>& type) {
    type.Field("_isTest", &Map::_isTest)
        .State("_length", &Map::_length)
        .State("CurrentLevel", &Map::_currentLevel)
        .State("_status", &Map::_status)
        .State("_levelObject", &Map::_levelObject)
        .Method("LoadLevel", &Map::LoadLevel)
        .Method("Next", &Map::Next);
}

void Map::Awake() {
    Singleton<Map>::Awake();
    LoadLevel();
}

void Map::Update() {
    if (engine::platform::Input::GetKeyDown("Space")) {
        SetStatus(static_cast<GameStatus>((static_cast<int>(_status) + 1) % 4));
    }
}

void Map::SetStatus(GameStatus status) {
    _status = status;
    _onStatusChange.Raise(status);
}

bool Map::CountLevels() {
    try {
        _length = static_cast<int>(engine::assets::Resources::ListTemplates(LEVELS_FOLDER).size());
        return true;
    } catch (const engine::assets::AssetError& e) {
        Log::Error(std::string("Map: cannot count the level templates: ") + e.what());
        return false;
    }
}

void Map::LoadLevel() {
    _currentLevel = FindLevel(GetGameObject());
    if (_isTest) {
        return;
    }
    // Counted before the saved location is checked: with the count still -1 every location
    // would be out of range, and the random range [0, -1) empty.
    if (_length < 0 && !CountLevels()) {
        return;
    }
    if (_length == 0) {
        Log::Error("Map: there are no level templates in the resource folder \"" +
                   std::string(LEVELS_FOLDER) + "\"; no level is loaded");
        return;
    }
    int location = Saves::Location();
    if (location < 0 || location >= _length) {
        location = engine::core::Random::Range(0, _length);
        Saves::SetLocation(location);
    }
    const std::string path = LevelPath(location);
    // Loaded before the old level goes, so that a missing or broken one keeps the old level.
    const engine::assets::Template* level = engine::assets::Resources::Load(path);
    if (level == nullptr) {
        Log::Error("Map: level template \"" + path + "\" cannot be loaded; keeping the level" +
                   " in the scene");
        return;
    }
    engine::core::Scene& scene = GetScene();
    // A Level on the map's own object would take the map with it.
    if (Level* old = _currentLevel.Get(); old && &old->GetGameObject() != &GetGameObject()) {
        scene.Destroy(old->GetGameObject());
    }
    if (GameObject* copy = _levelObject.Get()) {
        scene.Destroy(*copy);
    }
    engine::core::Transform& self = GetTransform();
    // Made in place, so that its components wake where they stay.
    GameObject& copy =
        engine::assets::Instantiate(scene, *level, self.Position(), self.Rotation(), &self);
    copy.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    copy.GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
    _levelObject = copy;
    _currentLevel = FindLevel(copy);
    if (!_currentLevel) {
        Log::Warning("Map: level template \"" + path +
                     "\" carries no Level; the map's status changes only with the space key");
    }
}

void Map::Next() {
    if (_length < 0 && !CountLevels()) {
        return;
    }
    LoadLevel();
}
