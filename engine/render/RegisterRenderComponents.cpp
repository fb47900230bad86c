/*
 * Ties the render component types to the names the global registry knows them by.
 */
#include "engine/render/RegisterRenderComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::render {

void RegisterRenderComponents() {
    auto& registry = assets::ComponentRegistry::Global();
    // The names are plain strings, independent of the class names: renaming a class leaves its
    // registered name alone, while editing a string changes what templates must say.
    registry.Add<Camera>("Camera");
    registry.Add<Light>("Light");
    registry.Add<RenderSettings>("RenderSettings");
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<SpriteRenderer>("SpriteRenderer");
    registry.Add<ParticleSystem>("ParticleSystem");
    registry.Add<Animator>("Animator");
}

}  // namespace engine::render
