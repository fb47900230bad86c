/*
 * Restores a row by restarting its plates one after another, passing over references that no
 * longer lead to a plate, and registers the plate list.
 */
#include "game/ice/IceLine.h"

#include "engine/assets/TypeBuilder.h"
#include "game/ice/IceTriangle.h"

namespace FloeRunner {

void IceLine::ResetIceParts() {
    for (const engine::core::Ref<IceTriangle>& part : _iceParts) {
        if (IceTriangle* triangle = part.Get()) {
            triangle->Restart();
        }
    }
}

void IceLine::Reflect(engine::assets::TypeBuilder<IceLine>& type) {
    type.Field("_iceParts", &IceLine::_iceParts);
}

}  // namespace FloeRunner
