#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets/EnumNames.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/flow/Singleton.h"

class Level;

/// The template level map: a self-contained level scaffold that loads one level
/// template from the resource folder "Levels" under itself and keeps a game status with a change
/// callback; the Level inside the loaded template reports to it. The game's own level flow (the
/// game manager and the level manager) does not use it; they share the level templates and the
/// saved location (Saves::Location).
class Map : public Singleton<Map> {
public:
    /// The status of the level under the map.
    enum class GameStatus : std::uint8_t { Start = 0, Game = 1, Fail = 2, Complete = 3 };

    /// The resource folder of the level templates.
    static constexpr std::string_view LEVELS_FOLDER = "Levels";
    /// Resource path of the level of this location: "Levels/Level_" + location.
    static std::string LevelPath(int location);

    /// Takes the first Level on the map's object or its active children as CurrentLevel; unless
    /// `_isTest` (which keeps it), loads the level of the saved location in its place, under the
    /// map at its local origin. A saved location outside [0, number of templates) is first
    /// replaced, in the saved progress, by a random valid one. The templates are counted first
    /// when they have not been; with none at all, or when the location's template is missing,
    /// an error is logged and the level in the scene stays. The previous level goes at the end
    /// of the frame (the Level's object, and the copy that the map loaded last).
    void LoadLevel();
    /// Counts the templates of "Levels" when they have not been counted, then LoadLevel. The
    /// saved location stays as it is unless it is out of range.
    void Next();

    /// The current status.
    GameStatus Status() const { return _status; }
    /// Stores the status, then raises OnStatusChange with it.
    void SetStatus(GameStatus status);
    /// Raised on every status change, with the new status (add and remove handlers on it).
    engine::core::Event<GameStatus>& OnStatusChange() { return _onStatusChange; }
    const engine::core::Event<GameStatus>& OnStatusChange() const { return _onStatusChange; }
    /// Replaces the whole callback list.
    void SetOnStatusChange(engine::core::Event<GameStatus> callback) {
        _onStatusChange = std::move(callback);
    }

    /// The level under the map; null when there is none (or its template carries no Level).
    Level* CurrentLevel() const { return _currentLevel.Get(); }
    /// The number of level templates; -1 until counted.
    int Length() const { return _length; }

    /// Declares `_isTest` (set in the scene), `_length`, `CurrentLevel`, `_status`,
    /// `_levelObject`, and the operations `LoadLevel` and `Next`.
    static void Reflect(engine::assets::TypeBuilder<Map>& type);

protected:
    /// Records the single instance, then LoadLevel.
    void Awake() override;
    /// The space key steps the status on: Start, Game, Fail, Complete, Start...
    void Update() override;

private:
    /// Sets `_length` to the number of templates in "Levels"; false, with the error logged,
    /// when the folder cannot be read.
    bool CountLevels();

    bool _isTest = false;
    int _length = -1;
    engine::core::Ref<Level> _currentLevel;
    GameStatus _status = GameStatus::Start;
    engine::core::Event<GameStatus> _onStatusChange;
    // The copy that LoadLevel made last, so that the next load replaces it even when its
    // template carries no Level.
    engine::core::Ref<engine::core::GameObject> _levelObject;
};

template <>
struct engine::assets::EnumNames<Map::GameStatus> {
    static constexpr std::array<std::string_view, 4> names{"Start", "Game", "Fail", "Complete"};
};
