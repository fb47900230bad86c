/*
 * Passes a level number to an event's handlers, if there are some, and empties the three events
 * together.
 */
#include "game/vantor/Analytics.h"

namespace Vantor::Analytics {

void Analytics::Raise(const engine::core::Event<int>& callback, int level) {
    if (!callback.Empty()) {
        callback.Raise(level);
    }
}

void Analytics::Clear() {
    OnLevelStart.Clear();
    OnLevelComplete.Clear();
    OnLevelFail.Clear();
}

}  // namespace Vantor::Analytics
