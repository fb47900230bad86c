#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/render/AnimatorBinding.h"
#include "engine/render/AnimatorParameter.h"
#include "engine/render/AnimatorState.h"

namespace engine::render {

/// Small procedural animation of its object: float parameters drive bound properties (scale,
/// alpha) every frame, and one state at a time, played by name, scales, pulses, colours, shows or
/// hides the object. Scale acts on the local scale the object had when the component woke;
/// colour and visibility act on every Drawable of the object and its descendants. Effects apply
/// in LateUpdate, after the game's Update, and allocate nothing.
class Animator : public core::Component {
public:
    /// Sets a parameter, adding it when there is none of that name.
    void SetFloat(std::string_view name, float value);
    /// A parameter's value; 0 for an unknown name.
    float GetFloat(std::string_view name) const;
    /// Starts the named state from time 0 (again, if it is the one playing). An unknown name logs
    /// a warning and changes nothing.
    void Play(std::string_view state);
    /// Name of the state playing; empty when none.
    const std::string& CurrentState() const;
    /// Seconds into the current state: wraps for a looping state, stops at the end otherwise.
    float StateTime() const { return _time; }

    /// Declares `states`, `bindings`, `defaultState` and `parameters`.
    static void Reflect(assets::TypeBuilder<Animator>& type);

    /// The states that Play can start.
    std::vector<AnimatorState> states;
    /// Properties that follow parameters.
    std::vector<AnimatorBinding> bindings;
    /// State played when the component wakes; "" for none.
    std::string defaultState;
    /// The float parameters with their values (the template gives the initial ones).
    std::vector<AnimatorParameter> parameters;

protected:
    /// Takes the base local scale, warns of bindings to unknown properties, plays defaultState.
    void Awake() override;
    /// Moves the state's time on by the frame's time and applies bindings and state effects.
    void LateUpdate() override;

private:
    glm::vec3 _baseScale{1.0f};
    int _current = -1;
    float _time = 0.0f;
};

}  // namespace engine::render
