/*
 * Plays the game by pressing and moving the session's pointer. BeforeFrame drives everything: it
 * updates the run's time, hits and end state, lets go of a finger that is down, and otherwise
 * makes at most one new press, chosen by the stage. The stage goes from Ready to Sailing to Ended
 * and, when continuing, back to Ready. StartRun sets up the planner and the helm for the level,
 * Steer and SteerAtRandom turn a wanted lane into flicks, and EndRun stores the result that
 * PressEndButton later uses to choose its button.
 */
#include "bot/Bot.h"

#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "bot/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameSession.h"
#include "game/flow/GameConstants.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSettings.h"
#include "game/ship/PlayerController.h"
#include "game/ui/CompleteWindow.h"
#include "game/ui/FailWindow.h"
#include "game/ui/Interface.h"
#include "game/ui/PointsCountWindow.h"

namespace floerunner::bot {

namespace {

using FloeRunner::GameConstants;
using FloeRunner::GameManager;
using FloeRunner::PlayerController;
using Status = GameManager::GameStatus;

// The start tap, as a share of the screen's height: on the touch panel, below the level label.
constexpr float kTapHeight = 0.7f;
// How far along the track from the ship an iceberg or a geyser is watched for a hit.
constexpr float kHitWatch = 5.0f;
// Random steering keeps a lane for this many seconds, at random between the two.
constexpr double kShortestTurn = 0.5;
constexpr double kLongestTurn = 2.0;

// Searches depth first, the object itself before its children. The whole text must equal the
// label, case included: "NEXT" does not match "Next" or "NEXT LEVEL".
bool Labelled(const engine::core::GameObject& object, std::string_view label) {
    if (const auto* text = object.GetComponent<engine::ui::Text>();
        text && text->GetText() == label) {
        return true;
    }
    for (const engine::core::Transform* child : object.GetTransform().Children()) {
        if (Labelled(child->GetGameObject(), label)) {
            return true;
        }
    }
    return false;
}

// The button under `object` whose text reads `label`, or null.
engine::ui::Button* ButtonLabelled(const engine::core::GameObject& object, std::string_view label) {
    // The label may sit on the button's own object or on any descendant, such as a text child. An
    // outer button is found before one nested inside it when the label lies under both.
    if (auto* button = object.GetComponent<engine::ui::Button>();
        button && Labelled(object, label)) {
        return button;
    }
    for (const engine::core::Transform* child : object.GetTransform().Children()) {
        if (engine::ui::Button* button = ButtonLabelled(child->GetGameObject(), label)) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace

// The helm refers to this bot's own finger, so a copied bot would steer with the finger of the
// first one. The helm's screen size is read once here, while the taps read it anew.
Bot::Bot(FloeRunner::GameSession& session, AtTheEnd atTheEnd, Steering steering,
         std::uint32_t steeringSeed)
    : _session(session),
      _atTheEnd(atTheEnd),
      _steering(steering),
      _steeringRandom(steeringSeed),
      _finger(session.Pointer()),
      _helm(_finger, static_cast<float>(engine::platform::Screen::Width()),
            static_cast<float>(engine::platform::Screen::Height())),
      _lastTime(session.Time()) {}

const RunResult& Bot::Current() const {
    return _current;
}

const std::vector<RunResult>& Bot::Finished() const {
    return _finished;
}

bool Bot::RunEnded() const {
    return _stage == Stage::Ended;
}

void Bot::BeforeFrame() {
    const double now = _session.Time();
    // If the clock has not advanced, the previous frame time is kept, so the planner is not given
    // a frame of zero length.
    if (now > _lastTime) {
        _frameTime = static_cast<float>(now - _lastTime);
    }
    _lastTime = now;
    GameManager* manager = GameManager::Current();
    if (!manager) {
        _finger.LetGo();
        return;
    }
    PlayerController* ship = PlayerController::OfCurrentManager();
    // This comes before the check for a pressed finger, which returns early. In the other order,
    // hits and the end of the run would go unnoticed on the frames that only let go.
    if (_stage == Stage::Sailing) {
        _current.seconds = now - _startTime;
        _current.frames = _session.Frame() - _startFrame;
        if (ship) {
            for (std::string& hit : _track.NewHits(ship->PathPosition().z, kHitWatch)) {
                _current.hits.push_back(std::move(hit));
            }
        }
        if (manager->Status() == Status::GameResultCounted) {
            EndRun();
        }
    }
    // Letting go uses up the whole call, so a new press is possible on every second frame at most:
    // down in one call, up in the next.
    if (_finger.Down()) {
        _finger.LetGo();
        return;
    }
    // Until the manager is back at AwaitStart the button is tried again on each call that finds
    // the finger up. After that the stage turns Ready and control falls through, so the start tap
    // can follow in this same call.
    if (_stage == Stage::Ended && _atTheEnd == AtTheEnd::Continue) {
        if (manager->Status() != Status::AwaitStart) {
            PressEndButton();
            return;
        }
        _stage = Stage::Ready;
    }
    // Not before the first frame: the level's objects set themselves up in it.
    if (_stage == Stage::Ready && _session.Frame() > 0 && manager->Status() == Status::AwaitStart &&
        !manager->IsPaused() && (_atTheEnd == AtTheEnd::Continue || _finished.empty())) {
        StartRun(*manager);
        return;
    }
    // Sailing begins with the start tap itself, so the ship's own status decides when the first
    // flick may be made.
    if (_stage == Stage::Sailing && ship &&
        ship->Status() == FloeRunner::PlayerStatus::FollowTrack) {
        switch (_steering) {
            case Steering::Plan:
                Steer(*ship);
                break;
            case Steering::Random:
                SteerAtRandom(*ship);
                break;
            case Steering::None:
                break;
        }
    }
}

void Bot::StartRun(GameManager& manager) {
    _finger.Tap(0.5f * static_cast<float>(engine::platform::Screen::Width()),
                kTapHeight * static_cast<float>(engine::platform::Screen::Height()));
    _current = RunResult{};
    // Run time starts at 0 too, so random steering picks its first lane on its first call.
    _nextTurn = 0.0;
    _startTime = _session.Time();
    _startFrame = _session.Frame();
    _stage = Stage::Sailing;

    const FloeRunner::PlayerSettings& player = manager.PlayerSettings();
    const FloeRunner::GameSettings& game = manager.GameSettings();
    _helm.Reset(2.0f * player.ShiftMultiplier(), player.ShiftSensivity());
    LanePlanner::Rules rules;
    rules.roadWidth = GameConstants::ROAD_WIDTH;
    rules.speed = player.PlayerSpeed();
    // A shift speed of 4, for example, gives a change time of 0.25.
    rules.changeTime = 1.0f / player.ShiftSpeed();
    rules.maxCrowd = game.MaxAnimalsOnShip();
    rules.hardDrop = game.HardIcebergAnimalsDrop();
    rules.softDrop = game.IcebergAnimalsDrop();
    rules.geyserDrop = game.GeyserAnimalsDrop();
    // The ship is empty at the start, so its box is the empty ship's.
    if (const PlayerController* ship = PlayerController::OfCurrentManager()) {
        const engine::core::GameObject& object = ship->GetGameObject();
        if (const auto* box = object.GetComponent<engine::physics::BoxCollider>()) {
            const glm::vec3 scale = object.GetTransform().LossyScale();
            // A mirrored object has a negative scale, hence the absolute value: a box 2 wide at
            // scale -1.5 has a half width of 1.5.
            rules.shipHalfWidth = 0.5f * box->Size().x * std::abs(scale.x);
            rules.shipHalfLength = 0.5f * box->Size().z * std::abs(scale.z);
        }
    }
    _planner.emplace(rules);
    _plan = LanePlanner::Plan{};
    // No crowd or life count is -1, so the first call of Steer makes a plan in place of the empty
    // one set above.
    _plannedCrowd = -1;
    _plannedLives = -1;
    _replanAt = 0.0f;
    if (const FloeRunner::LevelSettings* level = manager.CurrentLevelSettings()) {
        _track.Read(level->GetGameObject());
    }
}

void Bot::EndRun() {
    const Interface* ui = _session.Scene().FindObjectOfType<Interface>();
    _current.ended = true;
    _current.won = ui && ui->CurrentWindow() == WindowType::Complete;
    if (const FloeRunner::PointsCountWindow* count = ui ? ui->PointsCountWindow() : nullptr;
        count && _current.won) {
        // Stars and crowd are read only for a won run; a lost one keeps the zeros of the fresh
        // RunResult. The crowd is looked up by its registered field name, so renaming that field
        // makes FieldReader throw here.
        _current.stars = count->StarsGathered();
        _current.crowdAtFinish = FieldReader::Get<int>(*count, "_count");
    }
    // A copy is stored, so _current still holds this run for Current and for the choice between
    // NEXT and RETRY.
    _finished.push_back(_current);
    _stage = Stage::Ended;
}

void Bot::PressEndButton() {
    const Interface* ui = _session.Scene().FindObjectOfType<Interface>();
    if (!ui) {
        return;
    }
    const WindowCore* window = _current.won
                                   ? static_cast<const WindowCore*>(ui->Windows().Complete.Get())
                                   : static_cast<const WindowCore*>(ui->Windows().Fail.Get());
    engine::ui::Button* button =
        window ? ButtonLabelled(window->GetGameObject(), _current.won ? "NEXT" : "RETRY") : nullptr;
    // A button that is hidden or not yet interactable is no error: nothing is pressed, and
    // BeforeFrame comes back here on a later frame.
    if (!button || !button->GetGameObject().ActiveInHierarchy() || !button->IsInteractable()) {
        return;
    }
    const auto* rect = button->GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) {
        return;
    }
    // The rectangle has its origin at the bottom-left, the pointer at the top-left.
    const glm::vec2 centre = rect->ScreenRect().Center();
    // On a screen 1080 high, a centre 200 above the bottom is tapped at 880 from the top.
    _finger.Tap(centre.x, static_cast<float>(engine::platform::Screen::Height()) - centre.y);
}

void Bot::Steer(PlayerController& ship) {
    const float road = _planner->GetRules().roadWidth;
    const float z = ship.PathPosition().z;
    const int crowd = ship.AnimalsCount();
    const int lives = ship.LivesCount();
    if (crowd != _plannedCrowd || lives != _plannedLives || z > _replanAt) {
        // The plan starts from the lane last asked for, not from where the ship is, because the
        // helm's next flick builds on that request.
        const LanePlanner::Situation now{z, _helm.Asked() * road, crowd, _frameTime};
        _plan = _planner->Make(_track.Ahead(z, _planner->GetRules().shipHalfLength), now);
        _plannedCrowd = crowd;
        _plannedLives = lives;
        // Finds the end of the first leg not yet passed. With legs ending at 10, 25 and 40 and the
        // ship at 12, the next plan by distance is made beyond 25. With no such leg, infinity
        // leaves only a change of crowd or lives to cause a new plan.
        _replanAt = std::numeric_limits<float>::infinity();
        for (const LanePlanner::Leg& leg : _plan.legs) {
            if (leg.zTo >= z) {
                _replanAt = leg.zTo;
                break;
            }
        }
    }
    const float asked = _helm.Asked() * road;
    // Lanes are in world units and the helm works in shifts, so both values are divided by the
    // road width: with a width of 3, lane 1.5 is shift 0.5.
    _helm.Steer(_plan.LaneAt(z, asked) / road, ship.GetTransform().Position().x / road);
}

void Bot::SteerAtRandom(const PlayerController& ship) {
    if (_current.seconds >= _nextTurn) {
        // The lane is drawn before its duration, from the same generator. Swapping the two draws
        // would change the course that a given seed produces.
        _randomLane = std::uniform_real_distribution<float>(-1.0f, 1.0f)(_steeringRandom);
        _nextTurn = _current.seconds + std::uniform_real_distribution<double>(
                                           kShortestTurn, kLongestTurn)(_steeringRandom);
    }
    _helm.Steer(_randomLane, ship.GetTransform().Position().x / GameConstants::ROAD_WIDTH);
}

RunResult PlayOneRun(FloeRunner::GameSession& session, float dt, int maxFrames,
                     Bot::Steering steering, std::uint32_t steeringSeed) {
    Bot bot(session, Bot::AtTheEnd::Stop, steering, steeringSeed);
    for (int frame = 0;; ++frame) {
        bot.BeforeFrame();
        // Checked after BeforeFrame, so the outcome of the last step is still seen: a cap of 100
        // allows 100 steps and 101 looks at the scene.
        if (bot.RunEnded() || frame >= maxFrames) {
            break;
        }
        session.Step(dt);
    }
    return bot.Current();
}

}  // namespace floerunner::bot
