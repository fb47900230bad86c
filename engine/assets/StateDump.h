#pragma once

#include <nlohmann/json.hpp>

namespace engine::core {
class GameObject;
class Scene;
}  // namespace engine::core

namespace engine::assets {

class ComponentRegistry;

/// The state of a scene as JSON, for tests, bots and reviews: every live object with its path,
/// name, tag, active flag, world position, rotation [x, y, z, w], scale and the registered fields
/// of its registered components. Format: docs/state-dump.md.
class StateDump {
public:
    /// {"frame": N, "time": T, "objects": [...]}, objects in creation order.
    static nlohmann::json Capture(const core::Scene& scene, int frame, float time,
                                  const ComponentRegistry& registry);
    static nlohmann::json Describe(const core::GameObject& object,
                                   const ComponentRegistry& registry);
};

}  // namespace engine::assets
