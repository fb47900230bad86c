/*
 * Binds the group's settings to their template names through pointers to the private fields, not
 * through the setters.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/assets/TypeBuilder.h"

namespace engine::ui {

void CanvasGroup::Reflect(assets::TypeBuilder<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::_alpha)
        .Field("interactable", &CanvasGroup::_interactable)
        .Field("blocksRaycasts", &CanvasGroup::_blocksRaycasts);
}

}  // namespace engine::ui
