/*
 * Shows a hand that trails the pointer and mimes presses. Launch places a copy of the template
 * under a canvas, Start looks up its RectTransform, and Update moves it and starts the press or
 * lift tweens. Moving and pressing are independent: without a RectTransform the hand still
 * presses, and without a tween runner it still follows.
 */
#include "game/vantor/CreativeHand.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Vantor::Creative {

namespace {

// Screen pixels per second: fast enough to keep up with a tap, slow enough to glide.
constexpr float kSpeed = 800.0f;
constexpr float kPressTime = 0.1f;
constexpr float kPressedScale = 0.8f;
constexpr glm::vec3 kPressedTilt(15.0f, 15.0f, 35.0f);
// Both poses share the 35 degrees about Z, so a press adds just the 15 degrees about X and Y.
constexpr glm::vec3 kRestingTilt(0.0f, 0.0f, 35.0f);

}  // namespace

CreativeHand* CreativeHand::Launch() {
    engine::ui::Canvas* canvas = engine::ui::Canvas::FirstActive();
    if (!canvas) {
        engine::core::Log::Warning("no canvas to put the creative hand on");
        return nullptr;
    }
    const engine::assets::Template* hand = engine::assets::Resources::Load(kResourcePath);
    if (!hand) {
        return nullptr;
    }
    // The result is null as well when the template's root carries no CreativeHand.
    return engine::assets::Instantiate(canvas->GetScene(), *hand, &canvas->GetTransform())
        .GetComponent<CreativeHand>();
}

void CreativeHand::Reflect(engine::assets::TypeBuilder<CreativeHand>& type) {
    type.State("_myTranform", &CreativeHand::_myTranform);
}

void CreativeHand::Start() {
    _myTranform = GetGameObject().GetComponent<engine::ui::RectTransform>();
}

void CreativeHand::Update() {
    FollowFinger();
}

void CreativeHand::FollowFinger() {
    if (_myTranform) {
        // The pointer is measured from the top of the screen, the interface from the bottom.
        const glm::vec2 pointer = engine::platform::Input::PointerPosition();
        // On a screen 1920 high, a pointer at y 500 gives a target at y 1420.
        const glm::vec3 target(
            pointer.x, static_cast<float>(engine::platform::Screen::Height()) - pointer.y, 0.0f);
        const glm::vec3 from = _myTranform->WorldPosition();
        const glm::vec3 offset = target - from;
        const float distance = glm::length(offset);
        // Scaling by the frame time keeps the speed the same at any frame rate.
        const float step = kSpeed * engine::core::Time::DeltaTime();
        // A frame of 0.02 s allows 16 pixels: with 40 to go the hand covers 16/40 of the offset
        // and 24 remain. Within one step it lands on the target exactly, which also avoids
        // dividing by a distance of 0.
        _myTranform->SetWorldPosition(distance <= step ? target
                                                       : from + offset * (step / distance));
    }
    engine::tween::Tweens* tweens = engine::tween::Tweens::Current();
    if (!tweens) {
        return;
    }
    engine::core::Transform& transform = GetTransform();
    const bool down = engine::platform::Input::GetPointerDown();
    const bool up = engine::platform::Input::GetPointerUp();
    // A tap within one frame presses, then lifts: the lift, made last, wins.
    if (down) {
        // The scale is tweened on the hand itself but the tilt on its first child; a hand without
        // children just changes size.
        engine::tween::ScaleTo(*tweens, transform, kPressedScale, kPressTime);
        if (transform.ChildCount() > 0) {
            engine::tween::RotateTo(*tweens, transform.Child(0), kPressedTilt, kPressTime);
        }
    }
    if (up) {
        // Returns to scale 1, not to a scale set in the template.
        engine::tween::ScaleTo(*tweens, transform, 1.0f, kPressTime);
        if (transform.ChildCount() > 0) {
            engine::tween::RotateTo(*tweens, transform.Child(0), kRestingTilt, kPressTime);
        }
    }
}

}  // namespace Vantor::Creative
