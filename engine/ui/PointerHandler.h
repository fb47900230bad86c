#pragma once

#include "engine/ui/PointerEvent.h"

namespace engine::ui {

/// Implemented by interface components that take presses, next to core::Component:
///   class Knob : public core::Component, public ui::PointerHandler { ... };
/// UiSystem gives a press to the handler of the topmost element under the pointer (or of its
/// nearest ancestor with one), and the release that ends it to that same handler.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// The pointer went down on this element.
    virtual void OnPointerDown(const PointerEvent& event) = 0;
    /// The pointer that went down on this element went up (anywhere: see PointerEvent::over).
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

}  // namespace engine::ui
