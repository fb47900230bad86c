#include "engine/core/Routine.h"

namespace engine::core {

bool Routine::Begin() {
    if (Done()) {
        return false;
    }
    Handle h = _handle;  // not const: resume() is not const in every library
    h.resume();
    return !h.done();
}

bool Routine::Step() {
    if (Done()) {
        return false;
    }
    auto& promise = _handle.promise();
    if (promise.suspendedFrame >= Time::FrameCount()) {
        return true;
    }
    if (promise.condition) {
        if (!promise.condition()) {
            return true;
        }
        promise.condition = nullptr;
    } else if (--promise.framesLeft > 0) {
        return true;
    }
    // The routine may start others and so move this object; keep the handle in a local.
    Handle h = _handle;  // not const: resume() is not const in every library
    h.resume();
    return !h.done();
}

}  // namespace engine::core
