#pragma once

#include "engine/core/Event.h"
#include "game/flow/RestartableObject.h"

namespace FloeRunner {

class GameManager;

/// The player ship as the game manager drives it: the player controller implements it, and the
/// manager finds it in the scene or makes it from its template at start-up. The flow declares it
/// so that it never reaches up into the ship.
class GamePlayer : public RestartableObject {
public:
    /// Every change of the deck crowd's count (new minus old); the gain and loss counters of the
    /// screen listen.
    engine::core::Event<int> AnimalsChangeCountEvent;

    /// Once, at the manager's start-up: takes the tuning and marks the player woken and started,
    /// so that the manager can restart it in its own start.
    virtual void Prepare(GameManager& gm) = 0;
    /// The run begins: a ship waiting at the start line sets off along the track.
    virtual void StartRun() = 0;
    /// Penguins on the deck now; 0 without a crowd.
    virtual int AnimalsCount() const = 0;
    /// The most penguins the deck crowd can hold; 0 without a crowd.
    virtual int AnimalsMaxCount() const = 0;
    /// Adds up to `x` penguins to the deck crowd (the test key).
    virtual void ChangeAnimalsCount(int x) = 0;
    /// Puts the distance run and the track point at the share `x` of the level's length (the
    /// test key).
    virtual void TEST_SetTrackPc(float x) = 0;
};

}  // namespace FloeRunner
