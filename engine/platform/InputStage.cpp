#include "engine/platform/InputStage.h"

#include "engine/platform/Input.h"
#include "engine/platform/InputSource.h"

namespace engine::platform {

// Keeps a bare pointer, so the source must outlive the last BeginFrame.
void InputStage::Add(InputSource& source) {
    _sources.push_back(&source);
}

void InputStage::BeginFrame(int frame) {
    InputState& state = Input::State();
    // Cleared once, before any source, so none wipes another's events.
    state.BeginFrame();
    for (InputSource* source : _sources) {
        source->Feed(frame, state);
    }
}

}  // namespace engine::platform
