/*
 * Describes the world's look to the asset layer by pairing each field name with a member pointer.
 */
#include "engine/render/RenderSettings.h"

#include "engine/assets/TypeBuilder.h"

namespace engine::render {

void RenderSettings::Reflect(assets::TypeBuilder<RenderSettings>& type) {
    // A field added to the class stays undeclared until it gets its own entry in this chain.
    type.Field("ambientColor", &RenderSettings::ambientColor)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStart", &RenderSettings::fogStart)
        .Field("fogEnd", &RenderSettings::fogEnd)
        .Field("skyTopColor", &RenderSettings::skyTopColor)
        .Field("skyHorizonColor", &RenderSettings::skyHorizonColor)
        .Field("water", &RenderSettings::water)
        .Field("waterColor", &RenderSettings::waterColor)
        .Field("waterLevel", &RenderSettings::waterLevel);
}

}  // namespace engine::render
