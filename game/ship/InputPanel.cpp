/*
 * Turns horizontal pointer drags into shifts passed to the player controller. OnPointerDown sets
 * the reference point, Update sends steps while the touch lasts, and OnPointerUp sends the
 * remainder and ends tracking. Start must run first, since it fetches the controller, screen width
 * and settings.
 */
#include "game/ship/InputPanel.h"

#include <cmath>

#include "engine/assets/StructFields.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/PointerEvent.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayer.h"
#include "game/ship/PlayerController.h"

namespace FloeRunner {

void InputPanel::Start() {
    GameManager& manager = GameManager::Instance(GetScene());
    // Null for a controller of another type; MakeShift then does nothing.
    _playerController = dynamic_cast<PlayerController*>(manager.PlayerController());
    _screenWidth = static_cast<float>(engine::platform::Screen::Width());
    _settings = manager.PlayerSettings();
}

void InputPanel::OnPointerDown(const engine::ui::PointerEvent& event) {
    _trackTouch = true;
    _prevX = event.position.x;
}

void InputPanel::Update() {
    if (!_trackTouch) {
        return;
    }
    const float x = engine::platform::Input::PointerPosition().x;
    // _prevX moves only when a step is sent, so slow travel adds up until it reaches the
    // threshold. On a screen 1000 wide, 50 of travel is 0.05 and gives a shift of 0.1 times
    // ShiftMultiplier().
    if (std::abs(x - _prevX) / _screenWidth >= _settings.ShiftSensivity()) {
        MakeShift((x - _prevX) / _screenWidth * 2.0f * _settings.ShiftMultiplier());
        _prevX = x;
    }
}

void InputPanel::OnPointerUp(const engine::ui::PointerEvent& event) {
    // The rest of the travel goes without the drag gain.
    MakeShift((event.position.x - _prevX) / _screenWidth);
    _trackTouch = false;
}

void InputPanel::MakeShift(float x) {
    if (PlayerController* player = _playerController.Get()) {
        player->MakeShift(x);
    }
}

void InputPanel::Reflect(engine::assets::TypeBuilder<InputPanel>& type) {
    type.State("_trackTouch", &InputPanel::_trackTouch)
        .State("_screenWidth", &InputPanel::_screenWidth)
        .State("_prevX", &InputPanel::_prevX)
        .State("_playerController", &InputPanel::_playerController)
        .State("_settings", &InputPanel::_settings);
}

}  // namespace FloeRunner
