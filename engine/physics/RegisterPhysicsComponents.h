#pragma once

namespace engine::physics {

/// Registers BoxCollider, SphereCollider and Rigidbody (under those names) in the global component
/// registry, so templates can make them. Calling it again changes nothing.
void RegisterPhysicsComponents();

}  // namespace engine::physics
