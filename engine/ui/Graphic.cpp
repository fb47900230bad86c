/*
 * Declares the colour and ray-cast flag that Image and RawImage inherit through Base<Graphic>().
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/TypeBuilder.h"

namespace engine::ui {

void Graphic::Reflect(assets::TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::_color).Field("raycastTarget", &Graphic::_raycastTarget);
}

}  // namespace engine::ui
