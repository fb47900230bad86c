#pragma once

#include "engine/assets/Reflect.h"
#include "game/ui/WindowCore.h"

/// The level-complete window; its button leads to the next level.
class CompleteWindow : public WindowCore {
public:
    /// Hides the window, then has the game manager load the next level.
    void Next();

    /// Declares the base's state and the button operation Next.
    static void Reflect(engine::assets::TypeBuilder<CompleteWindow>& type);
};
