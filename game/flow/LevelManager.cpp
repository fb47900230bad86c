/*
 * Turns a level number into a level object in the scene and keeps track of the current one.
 * LoadLevel(int) wraps the number into range, loads the template, checks it, and only then
 * replaces the old level with a copy; the other loaders pass through it. When a template is
 * refused, the old level stays and its settings are returned, so a caller can tell from an
 * unchanged pointer that no new level was made.
 */
#include "game/flow/LevelManager.h"

#include <algorithm>
#include <typeindex>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/ComponentType.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/flow/LevelSettings.h"
#include "game/vantor/Saves.h"

namespace FloeRunner {

using engine::core::Log;

namespace {

// Compares exact types, so a component of a class derived from LevelSettings does not count.
// Entries without a type are skipped.
bool RootHasLevelSettings(const engine::assets::Template& level) {
    for (const auto& component : level.Root().components) {
        if (component.type != nullptr &&
            component.type->Type() == std::type_index(typeid(LevelSettings))) {
            return true;
        }
    }
    return false;
}

// The flow does not link the physics: a collider is known by the template fields that every
// collider declares.
bool IsCollider(const engine::assets::ComponentEntry& component) {
    return component.type != nullptr && component.type->FindField("isTrigger") != nullptr &&
           component.type->FindField("layer") != nullptr;
}

struct Size {
    int objects = 0;
    int colliders = 0;
};

// Nested templates are already expanded into the tree; its depth is bounded by the parser.
void Measure(const engine::assets::TemplateNode& node, Size& size) {
    // The totals add up over the whole recursion, so the caller passes a Size that starts at zero.
    // A root with two colliders and one child with a single collider gives 2 objects and 3
    // colliders.
    ++size.objects;
    size.colliders +=
        static_cast<int>(std::count_if(node.components.begin(), node.components.end(), IsCollider));
    for (const engine::assets::TemplateNode& child : node.children) {
        Measure(child, size);
    }
}

// Why the level cannot be played, or empty.
std::string TooLarge(const engine::assets::Template& level) {
    Size size;
    Measure(level.Root(), size);
    const auto more = [](int count, const char* what, int most) {
        return "holds " + std::to_string(count) + " " + what + ", more than the " +
               std::to_string(most) + " a level may have";
    };
    // The limits are inclusive: a level with exactly the maximum passes. When both are exceeded,
    // just the objects are reported.
    if (size.objects > LevelManager::MAX_LEVEL_OBJECTS) {
        return more(size.objects, "objects", LevelManager::MAX_LEVEL_OBJECTS);
    }
    if (size.colliders > LevelManager::MAX_LEVEL_COLLIDERS) {
        return more(size.colliders, "colliders", LevelManager::MAX_LEVEL_COLLIDERS);
    }
    return {};
}

}  // namespace

std::string LevelManager::LevelPath(int index) {
    return "Levels/Level_" + std::to_string(index);
}

void LevelManager::Reflect(engine::assets::TypeBuilder<LevelManager>& type) {
    type.Field("_levelsCount", &LevelManager::_levelsCount)
        .State("CurrentLevelIndex", &LevelManager::_currentLevelIndex)
        .State("_currentLevelObject", &LevelManager::_currentLevelObject)
        .State("_currentLevelSettings", &LevelManager::_currentLevelSettings);
}

// Leaves _levelsCount as it is, so a bad value is logged again at each load. The result is at
// least 1, which keeps the remainder in LoadLevel from dividing by zero.
int LevelManager::UsableLevelsCount() const {
    if (_levelsCount >= 1) {
        return _levelsCount;
    }
    Log::Error("LevelManager: _levelsCount is " + std::to_string(_levelsCount) +
               ", but there must be at least 1 level; using 1");
    return 1;
}

LevelSettings* LevelManager::LoadLevel(int x) {
    const int count = UsableLevelsCount();
    // Levels repeat from the first after the last; a negative index wraps the same way.
    x %= count;
    if (x < 0) {
        x += count;
    }
    const std::string path = LevelPath(x);
    // Checked before the old level goes, so that a broken level keeps the old one playable.
    const engine::assets::Template* level = engine::assets::Resources::Load(path);
    if (level == nullptr) {
        Log::Error("LevelManager: level template \"" + path + "\" is missing; keeping the level" +
                   " in the scene");
        return _currentLevelSettings.Get();
    }
    // Without this check the old level would be destroyed first and the new one would then yield
    // null settings.
    if (!RootHasLevelSettings(*level)) {
        Log::Error("LevelManager: level template \"" + path +
                   "\" has no LevelSettings on its root; keeping the level in the scene");
        return _currentLevelSettings.Get();
    }
    if (const std::string why = TooLarge(*level); !why.empty()) {
        Log::Error("LevelManager: level template \"" + path + "\" (" + level->File() + ") " + why +
                   "; keeping the level in the scene");
        return _currentLevelSettings.Get();
    }
    // There is no old object at the first load. From here on the change goes ahead, so the index
    // is updated below and a refused template leaves it untouched.
    if (engine::core::GameObject* old = _currentLevelObject.Get()) {
        GetScene().Destroy(*old);
    }
    _currentLevelIndex = x;
    // The copy goes under the manager's own transform, at its origin and unrotated; the quaternion
    // takes w first, so this is the identity.
    engine::core::GameObject& copy = engine::assets::Instantiate(
        GetScene(), *level, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &GetTransform());
    _currentLevelObject = copy;
    _currentLevelSettings = copy.GetComponent<LevelSettings>();
    return _currentLevelSettings.Get();
}

// The saved number keeps growing with each win and may exceed the number of levels; the wrap in
// LoadLevel(int) turns it into an existing index.
LevelSettings* LevelManager::LoadLevel() {
    return LoadLevel(Vantor::Saves::Saves::Level());
}

LevelSettings* LevelManager::LoadRandomLevel() {
    // Range gives 0 for a count below 1; LoadLevel reports that count.
    return LoadLevel(engine::core::Random::Range(0, _levelsCount));
}

LevelSettings* LevelManager::FirstLaunch() {
    if (LevelSettings* placed = GetScene().FindObjectOfType<LevelSettings>()) {
        // The placed level is recorded like a loaded one, so that the next load destroys its
        // object. It does not go through the template checks, and _currentLevelIndex keeps its
        // value.
        _currentLevelSettings = placed;
        _currentLevelObject = placed->GetGameObject();
        return placed;
    }
    return LoadLevel();
}

}  // namespace FloeRunner
