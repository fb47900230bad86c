#pragma once

#include "engine/core/Event.h"

namespace Vantor::Analytics {

/// The three moments of a run that the analytics bridges report. Each callback carries the
/// saved level number (counting from 0); the game manager raises one only when it has handlers.
class Analytics {
public:
    Analytics() = delete;

    /// The first tap started a run of the level.
    static inline engine::core::Event<int> OnLevelStart;
    /// The level was won (raised before the saved level is incremented).
    static inline engine::core::Event<int> OnLevelComplete;
    /// The level was failed.
    static inline engine::core::Event<int> OnLevelFail;

    /// Raises `callback` with `level` when it has handlers.
    static void Raise(const engine::core::Event<int>& callback, int level);
    /// Takes every handler off the three callbacks; the end of a run calls it.
    static void Clear();
};

}  // namespace Vantor::Analytics
