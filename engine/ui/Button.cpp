/*
 * Turns a pointer press and release into a click. OnPointerDown records whether the button could
 * be used, and OnPointerUp checks that again before it runs the template's calls and then raises
 * Clicked.
 */
#include "engine/ui/Button.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

bool Button::IsInteractable() const {
    if (!_interactable) {
        return false;
    }
    // Starts at the button's own object and goes up to the root; a single enabled, locked group on
    // the way is enough to refuse.
    for (const core::Transform* t = &GetTransform(); t; t = t->Parent()) {
        for (const auto& component : t->GetGameObject().Components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (group && group->Enabled() && !group->Interactable()) {
                return false;
            }
        }
    }
    return true;
}

void Button::OnPointerDown(const PointerEvent& /*event*/) {
    _pressed = IsInteractable();
}

void Button::OnPointerUp(const PointerEvent& event) {
    // Interactability is asked again because a group may have been locked while the pointer was
    // down.
    const bool click = _pressed && event.over == this && IsInteractable();
    // Cleared on every release, click or not, so that one press can't give two clicks.
    _pressed = false;
    if (!click) {
        return;
    }
    for (const assets::ComponentCall& call : _onClick) {
        call.Invoke();
    }
    Clicked.Raise();
}

void Button::Reflect(assets::TypeBuilder<Button>& type) {
    type.Field("interactable", &Button::_interactable).Field("onClick", &Button::_onClick);
}

}  // namespace engine::ui
