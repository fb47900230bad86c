#pragma once

#include "engine/assets/Reflect.h"
#include "game/ui/WindowCore.h"

/// The level-failed window; its button replays the level.
class FailWindow : public WindowCore {
public:
    /// Has the game manager restart the level, then hides the window.
    void Restart();

    /// Declares the base's state and the button operation Restart.
    static void Reflect(engine::assets::TypeBuilder<FailWindow>& type);
};
