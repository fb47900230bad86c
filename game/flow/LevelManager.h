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
    /// Resource path of the level template with this index: "Levels/Level_" + index.
    static std::string LevelPath(int index);

    /// Loads level `x`, wrapped into [0, levels count). Returns the settings of the level in the
    /// scene afterwards: the new one, or, when its template is missing or has no LevelSettings
    /// on its root (logged as an error), the previous one, kept (null when there is none).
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
