/*
 * Binds the names of the light's two private fields to their members.
 */
#include "engine/render/Light.h"

#include "engine/assets/TypeBuilder.h"

namespace engine::render {

void Light::Reflect(assets::TypeBuilder<Light>& type) {
    type.Field("color", &Light::_color).Field("intensity", &Light::_intensity);
}

}  // namespace engine::render
