#pragma once

#include <string>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace FloeRunner {

class LevelSettings;

/// Owns the level now in the scene: a copy of the template "Levels/Level_" + index, placed at
/// the origin under the manager's own object. Loading the next level destroys the old copy (at
/// the end of the frame) and creates the new one, whose components wake during the copy.
class LevelManager : public engine::core::Component {
public:
    /// The most objects a level template may hold, every object of its nested templates counted
    /// (the shipped levels have under a hundred): a larger one is refused, so that a level costs
    /// bounded memory.
    static constexpr int MAX_LEVEL_OBJECTS = 40000;
    /// The most colliders a level template may hold (the shipped levels have under thirty): a
    /// larger one is refused, so that a physics step costs bounded time.
    static constexpr int MAX_LEVEL_COLLIDERS = 10000;

    /// Resource path of the level template with this index: "Levels/Level_" + index.
    static std::string LevelPath(int index);

    /// Loads level `x`, wrapped into [0, levels count). Returns the settings of the level in the
    /// scene afterwards: the new one, or, when its template is missing, has no LevelSettings on
    /// its root or holds more than MAX_LEVEL_OBJECTS objects or MAX_LEVEL_COLLIDERS colliders
    /// (logged as an error naming the file), the previous one, kept (null when there is none).
    LevelSettings* LoadLevel(int x);
    /// LoadLevel(Saves.Level).
    LevelSettings* LoadLevel();
    /// LoadLevel of a uniformly random index in [0, levels count).
    LevelSettings* LoadRandomLevel();
    /// Adopts a level already placed in the scene (CurrentLevelIndex stays as it is), or else
    /// loads the saved one.
    LevelSettings* FirstLaunch();

    /// Index of the level last loaded by LoadLevel; 0 until then.
    int CurrentLevelIndex() const { return _currentLevelIndex; }
    /// The settings of the level now in the scene, or null.
    LevelSettings* CurrentLevelSettings() const { return _currentLevelSettings.Get(); }
    /// The root of the level now in the scene, or null.
    engine::core::GameObject* CurrentLevelObject() const { return _currentLevelObject.Get(); }

    /// Declares `_levelsCount`, `CurrentLevelIndex`, `_currentLevelObject`,
    /// `_currentLevelSettings`.
    static void Reflect(engine::assets::TypeBuilder<LevelManager>& type);

private:
    /// `_levelsCount`, or 1 (with an error logged) when it is below 1.
    int UsableLevelsCount() const;

    int _levelsCount = 3;
    int _currentLevelIndex = 0;
    engine::core::Ref<engine::core::GameObject> _currentLevelObject;
    engine::core::Ref<LevelSettings> _currentLevelSettings;
};

}  // namespace FloeRunner
