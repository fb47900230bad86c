/*
 * Binds type names to the interface components in the global registry. Graphic has no entry
 * because it is abstract; Image and RawImage bring in its fields through Base<Graphic>().
 */
#include "engine/ui/RegisterUiComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void RegisterUiComponents() {
    auto& registry = assets::ComponentRegistry::Global();
    registry.Add<Canvas>("Canvas");
    registry.Add<RectTransform>("RectTransform");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<Image>("Image");
    registry.Add<RawImage>("RawImage");
    registry.Add<Button>("Button");
    registry.Add<Text>("Text");
}

}  // namespace engine::ui
