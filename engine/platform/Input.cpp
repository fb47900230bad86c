/*
 * Answers game code's input queries from one InputState shared by the whole process.
 */
#include "engine/platform/Input.h"

namespace engine::platform {

// Created idle on first use: before any event, nothing is held and the position is 0, 0.
InputState& Input::State() {
    static InputState state;
    return state;
}

bool Input::GetPointerDown() {
    return State().PointerDownThisFrame();
}

bool Input::GetPointerUp() {
    return State().PointerUpThisFrame();
}

bool Input::GetPointer() {
    return State().PointerHeld();
}

glm::vec2 Input::PointerPosition() {
    return State().PointerPosition();
}

bool Input::GetKeyDown(std::string_view name) {
    return State().KeyDownThisFrame(name);
}

}  // namespace engine::platform
