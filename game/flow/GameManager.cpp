/*
 * Runs a play-through as a state machine held in _status. Awake gathers the tuning, level, player,
 * camera and screen, Start announces the level to the subscribers, and Update turns a tap into a
 * session. EndGame leads to Win or Fail, at once or through callbacks from the screen; Restart or
 * NextLevel then leads back to the wait for a tap. Fail, Win, Restart and LevelChanged return at
 * once in the wrong state, so the order in which _status changes around events and calls matters.
 */
#include "game/flow/GameManager.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SharedRecordCodec.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "game/flow/GameCamera.h"
#include "game/flow/GamePlayer.h"
#include "game/flow/GameScreen.h"
#include "game/flow/GameSound.h"
#include "game/flow/IPausable.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSettings.h"
#include "game/flow/RestartableObject.h"
#include "game/vantor/Analytics.h"
#include "game/vantor/Saves.h"

namespace FloeRunner {

namespace {

using Vantor::Analytics::Analytics;
using Vantor::Saves::Saves;

// The component T (named `type`) on the root of a new copy of the main element `name`, or null,
// with an error naming the template and what is wrong: the game then goes on without `part`.
template <class T>
T* MakeMainElement(engine::core::Scene& scene, std::string_view name, std::string_view type,
                   std::string_view part) {
    // The constant ends in a slash, so "PLAYER" gives "MainElements/PLAYER".
    const std::string path = std::string(GameManager::MAIN_ELEMENTS_PATH) + std::string(name);
    const std::string without = "; going on without " + std::string(part);
    const engine::assets::Template* element = engine::assets::Resources::Load(path);
    if (element == nullptr) {
        // Resources said why (missing or malformed).
        engine::core::Log::Error("GameManager: could not load \"" + path + "\"" + without);
        return nullptr;
    }
    T* found = engine::assets::Instantiate(scene, *element).GetComponent<T>();
    if (found == nullptr) {
        engine::core::Log::Error("GameManager: template \"" + path + "\" has no " +
                                 std::string(type) + " on its root" + without);
    }
    return found;
}

}  // namespace

const FloeRunner::GameSettings& GameManager::CurrentGameSettings() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid when there is no manager.
    static const FloeRunner::GameSettings defaults;
    const GameManager* manager = Current();
    return manager ? manager->GameSettings() : defaults;
}

GameManager& GameManager::Instance(engine::core::Scene& scene) {
    if (!_current) {
        engine::core::GameObject& object = scene.CreateGameObject("GAME MANAGER Instance");
        // Awake has already put the new manager in _current by the time AddComponent returns; this
        // stores the same one again.
        _current = &object.AddComponent<GameManager>();
    }
    return *_current;
}

void GameManager::SubscribeToEvents(RestartableObject* ro) {
    // Wrapping the raw pointer in a Ref gives the test for an absent object before its handlers
    // are added.
    if (!engine::core::Ref<RestartableObject>(ro)) {
        return;
    }
    _restartEvent.Add(ro, &RestartableObject::Restart);
    _levelChangeEvent.Add(ro, &RestartableObject::LevelChanged);
    _pauseEvent.Add(ro, &RestartableObject::SetPause);
    LevelClearEvent.Add(ro, &RestartableObject::OnLevelDestroyed);
}

// These four pairs must mirror those in SubscribeToEvents; a handler missing here would stay on
// its list after the object has left.
void GameManager::UnsubscribeFromEvents(RestartableObject* ro) {
    _restartEvent.Remove(ro, &RestartableObject::Restart);
    _levelChangeEvent.Remove(ro, &RestartableObject::LevelChanged);
    _pauseEvent.Remove(ro, &RestartableObject::SetPause);
    LevelClearEvent.Remove(ro, &RestartableObject::OnLevelDestroyed);
}

// IPausable is not an engine object itself, so the dynamic_cast crosses over to the Object base of
// the concrete class. It gives null for a class without that base.
void GameManager::SubscribeToPause(IPausable* ip) {
    // A pausable component's handler must not outlive it: nothing takes it off the list.
    _pauseEvent.Add(ip, &IPausable::SetPause, dynamic_cast<const engine::core::Object*>(ip));
}

void GameManager::UnsubsribeFromPause(IPausable* ip) {
    _pauseEvent.Remove(ip, &IPausable::SetPause);
}

void GameManager::Awake() {
    // Set before anything is made in the scene, so that code run by the steps below already finds
    // this manager through Current().
    _current = this;
    // The application is always playing here: there is no authoring preview.
    if (!_playerSettings) {
        engine::core::Log::Warning("using default player settings");
        _playerSettings = std::make_shared<FloeRunner::PlayerSettings>();
    }
    if (!_cameraSettings) {
        engine::core::Log::Warning("using default camera settings");
        _cameraSettings = std::make_shared<FloeRunner::CameraSettings>();
    }
    if (!_gameSettings) {
        engine::core::Log::Warning("using default game settings");
        _gameSettings = std::make_shared<FloeRunner::GameSettings>();
    }
    _levelManager = GetScene().FindObjectOfType<LevelManager>();
    if (!_levelManager) {
        _levelManager = &GetScene().CreateGameObject("LEVEL MANAGER").AddComponent<LevelManager>();
    }
    // FirstLaunch takes a level placed in the scene or loads the saved one, so null here means
    // that the load failed; it is tried once more. If that fails too, the settings stay null and
    // Start hands null to the level handlers.
    _currentLevelSettings = _levelManager->FirstLaunch();
    if (!_currentLevelSettings) {
        _currentLevelSettings = _levelManager->LoadLevel();
    }
    // A player placed in the scene is preferred to a copy of the template. Prepare receives this
    // manager, so the settings and the level must be in place by now. The reference may still end
    // up null, which is why later uses test it.
    _playerController = GetScene().FindObjectOfType<GamePlayer>();
    if (!_playerController) {
        _playerController =
            MakeMainElement<GamePlayer>(GetScene(), "PLAYER", "PlayerController", "a player");
    }
    if (GamePlayer* player = _playerController.Get()) {
        player->Prepare(*this);
    }
    _cameraController = GetScene().FindObjectOfType<GameCamera>();
    if (!_cameraController) {
        _cameraController =
            MakeMainElement<GameCamera>(GetScene(), "CAMERA", "CameraController", "a camera rig");
    }
    if (GameCamera* camera = _cameraController.Get()) {
        camera->Prepare(*this);
    }
    // Unlike the player and the camera, the screen is not made when missing, and this is the one
    // place that looks for it. Without it, Ui logs each skipped call and EndGame decides the
    // result by itself.
    _uiManager = GetScene().FindObjectOfType<GameScreen>();
    if (!_uiManager) {
        engine::core::Log::Error(
            "GameManager: no Interface in the scene; the screen will not change");
    }
    ApplyAnimalsDispersion.Raise(_gameSettings->AnimalsPositionsDispersion());
    engine::core::Time::SetTargetFrameRate(60);
}

void GameManager::Start() {
    // The level is announced before the player restarts, so that level handlers have run by then.
    // _restartEvent is not raised here: the player is restarted directly, and the other
    // subscribers hear just the level and the pause flag.
    _levelChangeEvent.Raise(_currentLevelSettings.Get());
    if (GamePlayer* player = _playerController.Get()) {
        player->Restart();
    }
    PrepareAwaitWindow();
    // The flag is written before the event, so a handler that reads IsPaused sees the value it is
    // handed.
    _isPaused = false;
    _pauseEvent.Raise(false);
    if (GameSound* sound = GameSound::Current()) {
        sound->Prepare(GetScene());
    }
}

void GameManager::Update() {
    // In the frame after the change, as a new level's start would have announced itself.
    if (_keptLevelFrame && engine::core::Time::FrameCount() > *_keptLevelFrame) {
        _keptLevelFrame.reset();
        LevelChanged(_currentLevelSettings.Get());
    }
    if (!_isPaused && _status == GameStatus::AwaitStart &&
        engine::platform::Input::GetPointerDown()) {
        StartSession();
    }
    if (_useTestkeys && engine::platform::Input::GetKeyDown("x")) {
        TestKey();
    }
}

void GameManager::TestKey() {
    if (GamePlayer* player = _playerController.Get()) {
        // Fills a deck of the default size, 100; a larger _maxAnimalsOnShip may leave room.
        player->ChangeAnimalsCount(100);
        // The next physics step reaches the finish.
        player->TEST_SetTrackPc(1.0f);
    }
}

void GameManager::StartSession() {
    // Set first, so that SessionStarted() is already true while the player sets off and the
    // listeners run. SessionStartEvent comes last, when the window has changed and the player has
    // been started.
    _status = GameStatus::SessionActive;
    if (GameScreen* ui = Ui("SetWindow(Game)")) {
        ui->SetWindow(WindowType::Game);
    }
    Analytics::Raise(Analytics::OnLevelStart, Saves::Level());
    if (GamePlayer* player = _playerController.Get()) {
        player->StartRun();
    }
    SessionStartEvent.Raise();
}

void GameManager::EndGame(bool reachedFinish) {
    // Set before the event, so that listeners see the run as over, and because Fail and Win act in
    // this state alone.
    _status = GameStatus::GameEnded;
    SessionEndEvent.Raise(reachedFinish);
    if (!reachedFinish) {
        Fail();
        return;
    }
    // Taken now, before the crowd flies to the final platform.
    const GamePlayer* player = _playerController.Get();
    const int count = player ? player->AnimalsCount() : 0;
    const int maxCount = player ? player->AnimalsMaxCount() : 0;
    // The casts keep the fraction: 45 of 100 gives 0.45, where whole-number division would give 0.
    // A maximum of 0, as without a player, counts as an empty deck instead of dividing by zero.
    const float pc =
        maxCount == 0 ? 0.0f : static_cast<float>(count) / static_cast<float>(maxCount);
    // The screen may call back long after this method has returned, so the actions hold a Ref and
    // do nothing if the manager is gone by then.
    engine::core::Ref<GameManager> self(this);
    const auto fail = [self] {
        if (self) {
            self->Fail();
        }
    };
    const auto win = [self] {
        if (self) {
            self->Win();
        }
    };
    GameScreen* ui = _uiManager.Get();
    if (ui && ui->CountResult(pc, count, maxCount, fail, win)) {
        return;
    }
    // Nothing will call back: decide the outcome here so that the run does not hang.
    const bool wins = _gameSettings->StarsFor(pc) > 0;
    engine::core::Log::Error(std::string(ui ? "GameManager: the Interface has no PointsCountWindow"
                                            : "GameManager: no Interface in the scene") +
                             "; the result is not counted and the level is " +
                             (wins ? "won" : "failed") + " at once");
    wins ? Win() : Fail();
}

void GameManager::Fail() {
    // The first result moves _status on, so a second callback for the same run is ignored.
    if (_status != GameStatus::GameEnded) {
        return;
    }
    engine::platform::Haptics::Failure();
    Analytics::Raise(Analytics::OnLevelFail, Saves::Level());
    if (GameScreen* ui = Ui("SetWindow(Fail)")) {
        ui->SetWindow(WindowType::Fail);
    }
    // Restart is refused until this point, even though the fail window is already up.
    _status = GameStatus::GameResultCounted;
    Saves::SaveToDisk();
    GameSound::Play(AudioEffectType::Fail);
}

void GameManager::Win() {
    if (_status != GameStatus::GameEnded) {
        return;
    }
    // The event and the window come before the level number goes up, so they see the level just
    // finished: winning level 4 reports 4 and then saves 5. That increase is also what makes
    // NextLevel load a different level.
    Analytics::Raise(Analytics::OnLevelComplete, Saves::Level());
    if (GameScreen* ui = Ui("SetWindow(Complete)")) {
        ui->SetWindow(WindowType::Complete);
    }
    engine::platform::Haptics::Success();
    // The count stops at the largest level number rather than wrapping to a negative one.
    if (Saves::Level() < std::numeric_limits<std::int32_t>::max()) {
        Saves::SetLevel(Saves::Level() + 1);
    }
    _status = GameStatus::GameResultCounted;
    // Follows the increase, so that the new level number is what reaches the disk.
    Saves::SaveToDisk();
    GameSound::Play(AudioEffectType::Victory);
}

void GameManager::Restart() {
    if (_status != GameStatus::GameResultCounted) {
        return;
    }
    // The level object stays as it is; the subscribers reset themselves. The state that accepts a
    // tap is set after they are done.
    _restartEvent.Raise();
    PrepareAwaitWindow();
}

void GameManager::NextLevel() {
    if (_TEST_repeatLevel) {
        // Restart refuses any state but this one, so it is forced to let the replay through.
        _status = GameStatus::GameResultCounted;
        Restart();
        return;
    }
    // Must precede the load: LevelChanged ignores a level reported in any other state, and the
    // game would then stay without a start window.
    _status = GameStatus::ChangingLevel;
    // Raised while the old level still exists, because LoadLevel destroys it once the next one has
    // passed its checks.
    LevelClearEvent.Raise();
    LevelSettings* kept = _currentLevelSettings.Get();
    _currentLevelSettings = _levelManager ? _levelManager->LoadLevel() : kept;
    // LoadLevel returns the old settings when it refuses a template, so an equal pointer means
    // that nothing changed. Null before and after counts as kept too.
    if (_currentLevelSettings.Get() == kept) {
        // The next level could not be made (the level manager said why) and this one stays: no
        // new level will start and report itself, so the next frame announces this one again.
        _keptLevelFrame = engine::core::Time::FrameCount();
    }
}

void GameManager::LevelChanged(LevelSettings* ls) {
    // At launch the state is AwaitStart, so a level that reports itself then is ignored; Start
    // makes that announcement.
    if (_status != GameStatus::ChangingLevel) {
        return;
    }
    _currentLevelSettings = ls;
    // The level event goes before the restart, so that objects have taken in the new level when
    // they reset themselves.
    _levelChangeEvent.Raise(ls);
    _restartEvent.Raise();
    PrepareAwaitWindow();
}

void GameManager::PrepareAwaitWindow() {
    if (GameScreen* ui = Ui("SetWindow(Start)")) {
        ui->SetWindow(WindowType::Start);
        ui->SetLevelLabel();
    }
    // Set even without a screen, so that a tap can still start the run.
    _status = GameStatus::AwaitStart;
}

GameScreen* GameManager::Ui(std::string_view call) const {
    if (!_uiManager) {
        engine::core::Log::Error("GameManager: no Interface in the scene; " + std::string(call) +
                                 " skipped");
    }
    return _uiManager.Get();
}

void GameManager::Reflect(engine::assets::TypeBuilder<GameManager>& type) {
    // The registered names are separate text and may differ from the members, as "IsPaused" does
    // from _isPaused. Renaming a member should leave its string alone, or lookups by the old name
    // fail.
    type.Field("_playerSettings", &GameManager::_playerSettings)
        .Field("_cameraSettings", &GameManager::_cameraSettings)
        .Field("_gameSettings", &GameManager::_gameSettings)
        .State("PlayerController", &GameManager::_playerController)
        .State("CameraController", &GameManager::_cameraController)
        .Field("_levelManager", &GameManager::_levelManager)
        .Field("_uiManager", &GameManager::_uiManager)
        .State("CurrentLevelSettings", &GameManager::_currentLevelSettings)
        .State("IsPaused", &GameManager::_isPaused)
        .State("_status", &GameManager::_status)
        .Field("_useTestkeys", &GameManager::_useTestkeys)
        .Field("_TEST_repeatLevel", &GameManager::_TEST_repeatLevel)
        .Method("Restart", &GameManager::Restart)
        .Method("NextLevel", &GameManager::NextLevel);
}

}  // namespace FloeRunner
