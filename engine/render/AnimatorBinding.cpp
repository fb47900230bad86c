/*
 * Declares the binding's fields to reflection under string keys, so renaming a member does not by
 * itself rename its field.
 */
#include "engine/render/AnimatorBinding.h"

#include "engine/assets/StructFields.h"

namespace engine::render {

void AnimatorBinding::Reflect(assets::StructFields<AnimatorBinding>& fields) {
    fields.Field("parameter", &AnimatorBinding::parameter)
        .Field("property", &AnimatorBinding::property)
        .Field("from", &AnimatorBinding::from)
        .Field("to", &AnimatorBinding::to);
}

}  // namespace engine::render
