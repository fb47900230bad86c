/*
 * Declares a state's timing, scale, colour, visibility and pulse settings to reflection in one
 * chained call.
 */
#include "engine/render/AnimatorState.h"

#include "engine/assets/StructFields.h"

namespace engine::render {

// A member added to the struct needs its own entry here, or reflection does not learn of it and it
// keeps its default initialiser.
void AnimatorState::Reflect(assets::StructFields<AnimatorState>& fields) {
    fields.Field("name", &AnimatorState::name)
        .Field("duration", &AnimatorState::duration)
        .Field("loop", &AnimatorState::loop)
        .Field("animateScale", &AnimatorState::animateScale)
        .Field("scaleFrom", &AnimatorState::scaleFrom)
        .Field("scaleTo", &AnimatorState::scaleTo)
        .Field("animateColor", &AnimatorState::animateColor)
        .Field("colorFrom", &AnimatorState::colorFrom)
        .Field("colorTo", &AnimatorState::colorTo)
        .Field("visible", &AnimatorState::visible)
        .Field("pulse", &AnimatorState::pulse)
        .Field("pulseSpeed", &AnimatorState::pulseSpeed);
}

}  // namespace engine::render
