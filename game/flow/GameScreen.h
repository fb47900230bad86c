#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "game/flow/WindowType.h"

namespace FloeRunner {

/// The screen as the game manager drives it: the interface root implements it (Interface), and
/// the manager finds it in the scene. The flow declares it so that it never reaches up into the
/// user interface.
class GameScreen : public engine::core::Component {
public:
    /// Switches to one of the four screens of a run.
    virtual void SetWindow(WindowType type) = 0;
    /// Refreshes the level label from the saved level number.
    virtual void SetLevelLabel() = 0;
    /// Shows the result of a run that reached the finish: `count` penguins of at most
    /// `maxCount`, the share `pc`. The screen decides the outcome, counts it and then calls
    /// exactly one of the two actions. False, with nothing done, when it has no counting window
    /// (then nothing will call back).
    virtual bool CountResult(float pc, int count, int maxCount, std::function<void()> failAction,
                             std::function<void()> winAction) = 0;
};

}  // namespace FloeRunner
