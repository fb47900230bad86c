#pragma once

#include <glm/vec4.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Ref.h"
#include "game/flow/RestartableObject.h"

namespace engine::physics {
class Collider;
class SphereCollider;
}  // namespace engine::physics
namespace engine::render {
class SpriteRenderer;
}  // namespace engine::render
namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace FloeRunner {

/// A multiplier gate: a label "X<value>" over a coloured circle on the water. The ship passing
/// through it once per run adds its crowd times the value to the crowd; a level restart brings
/// the label and the circle's colour back.
class Multiplier : public RestartableObject {
public:
    /// What the gate adds to a crowd of `count`: the count times the gate's value, cut to the
    /// range of a count.
    int GainFor(int count) const;

    /// Declares `_multiplierValue`, `_label`, `_markingCircle`, and the run-time state.
    static void Reflect(engine::assets::TypeBuilder<Multiplier>& type);

protected:
    /// Takes its sphere trigger, writes the label and remembers the circle's colour.
    void Start() override;
    /// The ship uses the gate, once per run.
    void OnTriggerEnter(engine::physics::Collider& col) override;
    /// The gate is ready again, looking as it did at the start.
    void LevelRestart() override;

private:
    int _multiplierValue = 2;
    engine::core::Ref<engine::ui::Text> _label;
    engine::core::Ref<engine::render::SpriteRenderer> _markingCircle;
    engine::core::Ref<engine::physics::SphereCollider> _collider;
    glm::vec4 _savedColor{1.0f};
    bool _isActive = false;
};

}  // namespace FloeRunner
