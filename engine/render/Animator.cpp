/*
 * Animates an object's scale and the look of its Drawables from float parameters and one playing
 * state. Awake takes the base scale, and LateUpdate starts again from it every frame, so factors
 * do not pile up from frame to frame. LateUpdate folds in the bindings first and the state on top,
 * then writes out what they touched. SetFloat and Play only store values, which show at the next
 * LateUpdate.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/StructFields.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Interpolation.h"
#include "engine/render/Drawable.h"

namespace engine::render {

namespace {

constexpr float kTwoPi = 6.2831853f;

// What a frame does to the Drawables below the animator.
struct DrawableLook {
    // Each value counts only while its set flag is true, so an effect that is off leaves the
    // Drawable's own setting alone.
    bool setEnabled = false;
    bool enabled = true;
    bool setColor = false;
    glm::vec4 color{1.0f};
    bool setAlpha = false;
    float alpha = 1.0f;
};

// Walks the object's components, then recurses into the children, so one look reaches the whole
// subtree.
void ApplyLook(const core::Transform& transform, const DrawableLook& look) {
    for (const auto& component : transform.GetGameObject().Components()) {
        auto* drawable = dynamic_cast<Drawable*>(component.get());
        if (!drawable) {
            continue;
        }
        if (look.setEnabled) {
            drawable->SetEnabled(look.enabled);
        }
        if (look.setColor || look.setAlpha) {
            // With alpha alone, the Drawable keeps its own red, green and blue. With both, alpha
            // replaces the colour's: (1, 0, 0, 1) with alpha 0.25 becomes (1, 0, 0, 0.25).
            glm::vec4 color = look.setColor ? look.color : drawable->Color();
            if (look.setAlpha) {
                color.a = look.alpha;
            }
            drawable->SetColor(color);
        }
    }
    for (const core::Transform* child : transform.Children()) {
        ApplyLook(*child, look);
    }
}

// Keep these names in step with the chain in LateUpdate: one missing here is warned of though it
// works, one missing there is skipped without a warning.
bool IsKnownProperty(const std::string& property) {
    return property == "scaleX" || property == "scaleY" || property == "scaleZ" ||
           property == "scale" || property == "alpha";
}

}  // namespace

void Animator::SetFloat(std::string_view name, float value) {
    auto it = std::find_if(parameters.begin(), parameters.end(),
                           [&](const AnimatorParameter& p) { return p.name == name; });
    if (it == parameters.end()) {
        parameters.push_back({std::string(name), value});
    } else {
        it->value = value;
    }
}

float Animator::GetFloat(std::string_view name) const {
    auto it = std::find_if(parameters.begin(), parameters.end(),
                           [&](const AnimatorParameter& p) { return p.name == name; });
    return it == parameters.end() ? 0.0f : it->value;
}

void Animator::Play(std::string_view state) {
    auto it = std::find_if(states.begin(), states.end(),
                           [&](const AnimatorState& s) { return s.name == state; });
    if (it == states.end()) {
        core::Log::Warning("Animator on \"" + GetGameObject().Path() + "\": no state \"" +
                           std::string(state) + "\"");
        return;
    }
    // Kept as an index, which stays valid when `states` reallocates but means another state if
    // entries are reordered.
    _current = static_cast<int>(it - states.begin());
    _time = 0.0f;
}

const std::string& Animator::CurrentState() const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return _current >= 0 && _current < static_cast<int>(states.size())
               ? states[static_cast<std::size_t>(_current)].name
               : none;
}

void Animator::Reflect(assets::TypeBuilder<Animator>& type) {
    type.Field("states", &Animator::states)
        .Field("bindings", &Animator::bindings)
        .Field("defaultState", &Animator::defaultState)
        .Field("parameters", &Animator::parameters);
}

void Animator::Awake() {
    // Must be read before the first LateUpdate, which overwrites the local scale with animated
    // values.
    _baseScale = GetTransform().LocalScale();
    for (const AnimatorBinding& binding : bindings) {
        if (!IsKnownProperty(binding.property)) {
            core::Log::Warning("Animator on \"" + GetGameObject().Path() + "\": no property \"" +
                               binding.property + "\" to bind");
        }
    }
    if (!defaultState.empty()) {
        Play(defaultState);
    }
}

void Animator::LateUpdate() {
    // Null when nothing plays or the index is out of range; the bindings still apply then.
    const AnimatorState* state = _current >= 0 && _current < static_cast<int>(states.size())
                                     ? &states[static_cast<std::size_t>(_current)]
                                     : nullptr;
    glm::vec3 scale = _baseScale;
    bool scaled = false;
    DrawableLook look;
    for (const AnimatorBinding& binding : bindings) {
        // Not clamped: from 1 to 2, a parameter of 0.5 gives 1.5 and a parameter of 3 gives 4. A
        // missing parameter reads as 0 and gives `from`.
        const float value =
            binding.from + (binding.to - binding.from) * GetFloat(binding.parameter);
        if (binding.property == "scaleX") {
            scale.x *= value;
        } else if (binding.property == "scaleY") {
            scale.y *= value;
        } else if (binding.property == "scaleZ") {
            scale.z *= value;
        } else if (binding.property == "scale") {
            scale *= value;
        } else if (binding.property == "alpha") {
            // Scale bindings multiply together, but the last alpha binding wins.
            look.setAlpha = true;
            look.alpha = value;
            continue;
        } else {
            continue;
        }
        scaled = true;
    }
    if (state) {
        _time += core::Time::DeltaTime();
        // With a duration of 0.5, a time of 0.6 wraps to 0.1 when looping and holds at 0.5
        // otherwise. A loop of zero duration takes the second branch and stays at 0.
        _time = state->loop && state->duration > 0.0f ? math::Repeat(_time, state->duration)
                                                      : std::min(_time, state->duration);
        // Zero duration counts as finished, which avoids dividing by zero and shows the end values
        // at once.
        const float k = math::SmoothStep(state->duration > 0.0f ? _time / state->duration : 1.0f);
        if (state->animateScale) {
            scale *= glm::mix(state->scaleFrom, state->scaleTo, k);
            scaled = true;
        }
        if (state->pulse != 0.0f) {
            // A pulse of 0.1 at speed 1 peaks at time 0.25, where the sine is 1 and the factor
            // 1.1.
            scale *= 1.0f + state->pulse * std::sin(kTwoPi * state->pulseSpeed * _time);
            scaled = true;
        }
        // Set on every frame of a state, so it overrides SetEnabled calls made elsewhere on these
        // Drawables.
        look.setEnabled = true;
        look.enabled = state->visible;
        look.setColor = state->animateColor;
        look.color = glm::mix(state->colorFrom, state->colorTo, k);
    }
    // When no effect touched the scale, the transform is left as it is.
    if (scaled) {
        GetTransform().SetLocalScale(scale);
    }
    if (look.setEnabled || look.setColor || look.setAlpha) {
        ApplyLook(GetTransform(), look);
    }
}

}  // namespace engine::render
