#pragma once

#include "game/flow/RestartableObject.h"

namespace FloeRunner {

class GameManager;

/// The camera rig as the game manager drives it: the camera controller implements it, and the
/// manager finds it in the scene or makes it from its template at start-up.
class GameCamera : public RestartableObject {
public:
    /// Once, at the manager's start-up.
    virtual void Prepare(GameManager& gm) = 0;
};

}  // namespace FloeRunner
