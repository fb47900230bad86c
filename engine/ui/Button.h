#pragma once

#include <vector>

#include "engine/assets/ComponentCall.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

/// A press target: a click is the pointer going down on the button and coming up on it again
/// (the topmost handler under the release is this button). A click makes every `onClick` call in
/// order, then raises Clicked. No click while the button is not interactable, at the press or at
/// the release.
class Button : public core::Component, public PointerHandler {
public:
    /// The button's own switch.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    /// Interactable itself and no enabled CanvasGroup on its object or above is locked.
    bool IsInteractable() const;

    /// The calls made on a click, set in templates.
    const std::vector<assets::ComponentCall>& OnClick() const { return _onClick; }

    /// Raised on every click, after the onClick calls.
    core::Event<> Clicked;

    /// Remembers the press when interactable.
    void OnPointerDown(const PointerEvent& event) override;
    /// Clicks when pressed, interactable and released over this button.
    void OnPointerUp(const PointerEvent& event) override;

    /// Declares `interactable` and `onClick`.
    static void Reflect(assets::TypeBuilder<Button>& type);

private:
    bool _interactable = true;
    std::vector<assets::ComponentCall> _onClick;
    bool _pressed = false;
};

}  // namespace engine::ui
