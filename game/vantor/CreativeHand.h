#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace Vantor::Creative {

/// A hand drawn over the interface that follows the finger and presses down while the screen
/// is touched, so that recordings of the game show where the player touches.
class CreativeHand : public engine::core::Component {
public:
    /// The template that Launch copies.
    static constexpr const char* kResourcePath = "Vantor/[CreativeHand]";

    /// Puts a hand on screen: a copy of the template under the first canvas of the scene. The
    /// hand, or null (logged) when there is no canvas or no template.
    static CreativeHand* Launch();

    /// Declares the run-time `_myTranform`.
    static void Reflect(engine::assets::TypeBuilder<CreativeHand>& type);

protected:
    void Start() override;
    void Update() override;

private:
    /// Glides toward the pointer and presses or lifts with the pointer's button.
    void FollowFinger();

    engine::core::Ref<engine::ui::RectTransform> _myTranform;
};

}  // namespace Vantor::Creative
