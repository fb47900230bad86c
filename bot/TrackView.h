#pragma once

#include <string>
#include <vector>

#include "bot/TrackObject.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::core {
class GameObject;
}

namespace floerunner::bot {

/// The bot's eyes on a level: the spots, gates, icebergs and geysers that it holds, where their
/// triggers reach, their values, kinds and geysers' phases, and which of them are still there
/// to meet. Breakable icebergs are left out: they never hit the ship.
class TrackView {
public:
    /// Looks at the level under `level` (its root object) afresh, as a run begins.
    void Read(const engine::core::GameObject& level);
    /// The objects still there to meet whose trigger ends beyond `shipZ` less `behind`, geysers
    /// with their phase as it is now.
    std::vector<TrackObject> Ahead(float shipZ, float behind) const;
    /// The icebergs and geysers within `near` of `shipZ` along the track that have hit the ship
    /// since the last call, each as `kind "object name"`.
    std::vector<std::string> NewHits(float shipZ, float near);

private:
    struct Seen {
        TrackObject object;
        engine::core::Ref<engine::core::Component> source;
        bool active = false;
    };

    /// Adds what `object` itself holds.
    void Look(const engine::core::GameObject& object);
    /// Still there to meet: present and not yet used up in this run.
    static bool Active(const Seen& seen);
    /// The geyser's phase as its markers show it now.
    static GeyserClock ClockOf(const engine::core::Component& geyser);

    std::vector<Seen> _seen;
};

}  // namespace floerunner::bot
