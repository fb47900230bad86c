/*
 * Ties three physics component types to the string names templates use, so changing a string cuts
 * off templates that still hold the old one.
 */
#include "engine/physics/RegisterPhysicsComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::physics {

void RegisterPhysicsComponents() {
    assets::ComponentRegistry& registry = assets::ComponentRegistry::Global();
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<Rigidbody>("Rigidbody");
    registry.Add<SphereCollider>("SphereCollider");
}

}  // namespace engine::physics
