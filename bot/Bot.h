#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bot/Finger.h"
#include "bot/Helm.h"
#include "bot/LanePlanner.h"
#include "bot/TrackView.h"

namespace FloeRunner {
class GameManager;
class GameSession;
class PlayerController;
}  // namespace FloeRunner

namespace floerunner::bot {

/// What the bot saw of one run, from its start tap to its end window.
struct RunResult {
    /// An end window (complete or fail) showed.
    bool ended = false;
    bool won = false;
    /// Stars the complete window gave; 0 for a lost run.
    int stars = 0;
    /// Penguins the ship brought to the finish; 0 for a lost run.
    int crowdAtFinish = 0;
    /// Game seconds from the start tap to the end window.
    double seconds = 0.0;
    /// Frames from the start tap to the end window.
    int frames = 0;
    /// What hit the ship, in order, each as `kind "object name"` (kind: iceberg or geyser).
    std::vector<std::string> hits;
};

/// A player of FloeRunner. Before each frame it looks at the scene as a player's eyes would (the
/// spots, gates, icebergs and geysers ahead, their values, kinds and phases, the ship's own
/// place) and moves the session's programmatic pointer as a finger would: a tap to start, then
/// drags that steer along a lane plan (spots and gates worth taking, in the order that pays,
/// around icebergs and geysers that will be erupting as it passes, keeping lives). At an end
/// window it stops, or presses the window's button. It sets no game state itself.
class Bot {
public:
    /// What the bot does when a run's end window shows.
    enum class AtTheEnd {
        /// Leaves the window as it is: the run is over.
        Stop,
        /// Presses NEXT (won) or RETRY (lost) as a player would, and plays the next run.
        Continue,
    };

    /// How the bot steers once a run is on.
    enum class Steering {
        /// Along its lane plan.
        Plan,
        /// Not at all: the start tap and the end window's button only.
        None,
        /// Toward a lane picked at random every half second to two seconds, from random numbers
        /// of its own (seeded), not the game's, which it leaves as they would run.
        Random,
    };

    Bot(FloeRunner::GameSession& session, AtTheEnd atTheEnd, Steering steering = Steering::Plan,
        std::uint32_t steeringSeed = 1);
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    /// Looks at the scene as the last frame left it and moves the pointer for the next frame.
    /// Call it before every Step of the session.
    void BeforeFrame();

    /// The run being played (its seconds and frames so far), or the last one once its end
    /// window shows.
    const RunResult& Current() const;
    /// Runs whose end window has shown, in order (with AtTheEnd::Stop, at most one).
    const std::vector<RunResult>& Finished() const;
    /// The current run's end window shows.
    bool RunEnded() const;

private:
    enum class Stage {
        /// Waiting for the run to be there to start.
        Ready,
        Sailing,
        /// The end window shows.
        Ended,
    };

    /// The start tap, and a fresh look at the level.
    void StartRun(FloeRunner::GameManager& manager);
    /// The run's result as the end window shows it.
    void EndRun();
    /// Replans when the ship has passed a leg or its crowd or lives changed, then flicks toward
    /// the lane of the leg ahead.
    void Steer(FloeRunner::PlayerController& ship);
    /// Taps the end window's button (NEXT or RETRY) once it takes presses.
    void PressEndButton();
    /// Flicks toward the random lane of the moment, picking a new one when its time is up.
    void SteerAtRandom(const FloeRunner::PlayerController& ship);

    FloeRunner::GameSession& _session;
    AtTheEnd _atTheEnd;
    Steering _steering;
    std::mt19937 _steeringRandom;
    /// With random steering: the lane asked for (a shift, -1 to 1) and the run time to change it.
    float _randomLane = 0.0f;
    double _nextTurn = 0.0;
    Finger _finger;
    Helm _helm;
    TrackView _track;
    std::optional<LanePlanner> _planner;
    LanePlanner::Plan _plan;
    /// What the plan was made for: the crowd, the lives and the end of its first leg.
    int _plannedCrowd = -1;
    int _plannedLives = -1;
    float _replanAt = 0.0f;
    Stage _stage = Stage::Ready;
    RunResult _current;
    std::vector<RunResult> _finished;
    double _startTime = 0.0;
    int _startFrame = 0;
    double _lastTime = 0.0;
    float _frameTime = 1.0f / 60.0f;
};

/// Plays the run of `session` (its scene loaded, waiting for the start tap) with a bot that steers
/// as `steering` says until its end window shows, stepping frames of `dt` seconds, at most
/// `maxFrames`; `ended` is false when the cap came first.
RunResult PlayOneRun(FloeRunner::GameSession& session, float dt, int maxFrames,
                     Bot::Steering steering = Bot::Steering::Plan, std::uint32_t steeringSeed = 1);

}  // namespace floerunner::bot
