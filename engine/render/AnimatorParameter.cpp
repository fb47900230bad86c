/*
 * Declares a parameter's name and value to reflection, pairing each string key with a member
 * pointer.
 */
#include "engine/render/AnimatorParameter.h"

#include "engine/assets/StructFields.h"

namespace engine::render {

void AnimatorParameter::Reflect(assets::StructFields<AnimatorParameter>& fields) {
    fields.Field("name", &AnimatorParameter::name).Field("value", &AnimatorParameter::value);
}

}  // namespace engine::render
