#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Scene.h"

namespace engine::assets {

class Template;

/// Copies a one-object template into `scene` under `parent` (null: at the root), with the
/// template's own placement. The copy's fields are set first; then, if it is active in the
/// hierarchy, its components wake, parents before children, before this returns.
core::GameObject& Instantiate(core::Scene& scene, const Template& source,
                              core::Transform* parent = nullptr);
/// As above, placed at a world position and rotation.
core::GameObject& Instantiate(core::Scene& scene, const Template& source, const glm::vec3& position,
                              const glm::quat& rotation, core::Transform* parent = nullptr);
/// Copies every root object of a template (a scene's several, or a template's one), in order.
std::vector<core::GameObject*> InstantiateAll(core::Scene& scene, const Template& source);

}  // namespace engine::assets
