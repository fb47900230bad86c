#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/Reflect.h"

namespace engine::render {

/// A procedural effect that an Animator plays by name. Each effect is on by its own flag; values
/// ease from their "from" to their "to" end by a smooth step of the time over `duration`.
struct AnimatorState {
    /// Name that Animator::Play takes.
    std::string name;
    /// Seconds from the start values to the end values.
    float duration = 0.5f;
    /// Starts again at the end; otherwise the end values hold.
    bool loop = false;
    /// Scales the object: scaleFrom to scaleTo, multiplied onto its base local scale.
    bool animateScale = false;
    /// Scale factor per axis at the start.
    glm::vec3 scaleFrom{1.0f};
    /// Scale factor per axis at the end.
    glm::vec3 scaleTo{1.0f};
    /// Colours every Drawable of the object and its descendants: colorFrom to colorTo.
    bool animateColor = false;
    /// Linear RGBA at the start.
    glm::vec4 colorFrom{1.0f};
    /// Linear RGBA at the end.
    glm::vec4 colorTo{1.0f};
    /// Those Drawables are enabled (true) or disabled (false) while the state plays.
    bool visible = true;
    /// Uniform scale × (1 + pulse · sin(2π · pulseSpeed · time)); 0 for none.
    float pulse = 0.0f;
    /// Pulse cycles per second.
    float pulseSpeed = 1.0f;

    /// Declares every field under its own name.
    static void Reflect(assets::StructFields<AnimatorState>& fields);
};

}  // namespace engine::render
