#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/assets/EnumNames.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/flow/CameraSettings.h"
#include "game/flow/GameSettings.h"
#include "game/flow/PlayerSettings.h"

class IPausable;

namespace engine::core {
class Scene;
}

namespace FloeRunner {

class GameCamera;
class GamePlayer;
class GameScreen;
class LevelManager;
class LevelSettings;
class RestartableObject;

/// The one controller of a play-through. When it wakes it makes default tuning assets for the
/// missing ones, finds or creates the level manager and has the current level loaded, finds or
/// makes the player ship and the camera rig and prepares both, and finds the screen (the
/// interface root); then it runs the state machine of a run (waiting for the first tap, running,
/// ended, result counted, changing level) and owns the event hub that restarts, re-levels and
/// pauses every restartable object. It reaches the player, the camera, the screen and the sound
/// only through GamePlayer, GameCamera, GameScreen and GameSound.
class GameManager : public engine::core::Component {
public:
    enum class GameStatus : std::uint8_t {
        AwaitStart = 0,
        SessionActive = 1,
        GameEnded = 2,
        GameResultCounted = 3,
        ChangingLevel = 4,
    };

    /// Resource folder of the player and camera templates.
    static constexpr std::string_view MAIN_ELEMENTS_PATH = "MainElements/";

    /// The live manager; when there is none, creates "GAME MANAGER Instance" in `scene` with a
    /// manager, which wakes at once and runs the whole start-up.
    static GameManager& Instance(engine::core::Scene& scene);
    /// The live manager, or null; never creates one.
    static GameManager* Current() { return _current.Get(); }
    /// The live manager's game settings; without a manager, their construction defaults.
    static const FloeRunner::GameSettings& CurrentGameSettings();

    const FloeRunner::PlayerSettings& PlayerSettings() const { return *_playerSettings; }
    const FloeRunner::CameraSettings& CameraSettings() const { return *_cameraSettings; }
    const FloeRunner::GameSettings& GameSettings() const { return *_gameSettings; }
    /// The player ship, or null when it could not be made.
    GamePlayer* PlayerController() const { return _playerController.Get(); }
    /// The camera rig, or null when it could not be made.
    GameCamera* CameraController() const { return _cameraController.Get(); }
    /// The settings component of the loaded level, or null.
    LevelSettings* CurrentLevelSettings() const { return _currentLevelSettings.Get(); }
    /// The global pause flag; false from the manager's start on.
    bool IsPaused() const { return _isPaused; }
    /// True exactly while a run is going on.
    bool SessionStarted() const { return _status == GameStatus::SessionActive; }
    GameStatus Status() const { return _status; }

    /// Raised when a run starts.
    engine::core::Event<> SessionStartEvent;
    /// Raised just before the next level is loaded; every restartable object's OnLevelDestroyed.
    engine::core::Event<> LevelClearEvent;
    /// Raised when a run ends, with whether the ship reached the finish.
    engine::core::Event<bool> SessionEndEvent;

    /// Start-up hands the game settings' crowd dispersion on through this: the crowds, above the
    /// flow, listen (AnimalsPack::ApplyAnimalsDispersion, added for a run by GameRun).
    static inline engine::core::Event<float> ApplyAnimalsDispersion;

    /// Adds the object's Restart, LevelChanged, SetPause and OnLevelDestroyed to the four hub
    /// lists, in this order; nothing for an absent object.
    void SubscribeToEvents(RestartableObject* ro);
    /// Removes the last occurrence of each of the same four handlers.
    void UnsubscribeFromEvents(RestartableObject* ro);
    /// Adds a non-restartable component to the pause list.
    void SubscribeToPause(IPausable* ip);
    /// Removes it from the pause list.
    void UnsubsribeFromPause(IPausable* ip);

    /// Starts the run: SessionActive, the game window, OnLevelStart, the player sets off,
    /// SessionStartEvent.
    void StartSession();
    /// Replays the level in place; only once the result is counted.
    void Restart();
    /// Loads the next level (with `_TEST_repeatLevel`, replays the current one instead).
    void NextLevel();
    /// The new level has started; finishes a level change, only while changing level.
    void LevelChanged(LevelSettings* ls);
    /// Ends the run. Without the finish the level fails at once; at the finish the result window
    /// counts the share of the player's deck crowd at this moment and then calls back the win or
    /// the fail.
    void EndGame(bool reachedFinish);

    /// Declares the fields and the button operations Restart and NextLevel.
    static void Reflect(engine::assets::TypeBuilder<GameManager>& type);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Fail();
    void Win();
    void PrepareAwaitWindow();
    /// The screen, or null with an error naming the skipped `call`.
    GameScreen* Ui(std::string_view call) const;
    /// The test key: a full deck and the finish in the next physics step.
    void TestKey();

    static inline engine::core::Ref<GameManager> _current;

    std::shared_ptr<FloeRunner::PlayerSettings> _playerSettings;
    std::shared_ptr<FloeRunner::CameraSettings> _cameraSettings;
    std::shared_ptr<FloeRunner::GameSettings> _gameSettings;
    engine::core::Ref<GamePlayer> _playerController;
    engine::core::Ref<GameCamera> _cameraController;
    engine::core::Ref<LevelManager> _levelManager;
    engine::core::Ref<GameScreen> _uiManager;
    engine::core::Ref<LevelSettings> _currentLevelSettings;
    bool _isPaused = false;
    engine::core::Event<> _restartEvent;
    engine::core::Event<bool> _pauseEvent;
    engine::core::Event<LevelSettings*> _levelChangeEvent;
    GameStatus _status = GameStatus::AwaitStart;
    bool _useTestkeys = false;
    bool _TEST_repeatLevel = false;
    /// The frame of a level change that kept the level, until the kept level is announced.
    std::optional<int> _keptLevelFrame;
};

}  // namespace FloeRunner

template <>
struct engine::assets::EnumNames<FloeRunner::GameManager::GameStatus> {
    static constexpr std::array<std::string_view, 5> names{
        "AwaitStart", "SessionActive", "GameEnded", "GameResultCounted", "ChangingLevel"};
};
