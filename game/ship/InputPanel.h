#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "game/flow/PlayerSettings.h"

namespace FloeRunner {

class PlayerController;

/// The touch panel: an interface element over the play area, beneath the other controls. While
/// a press on it lasts, the finger's horizontal travel, as a share of the screen width, becomes
/// shift requests to the player controller; slow drags add up until they pass the threshold.
/// Vertical movement is ignored.
class InputPanel : public engine::core::Component, public engine::ui::PointerHandler {
public:
    /// Starts tracking the press from its x position.
    void OnPointerDown(const engine::ui::PointerEvent& event) override;
    /// Hands over the travel not yet applied, as a plain share of the screen width, and stops.
    void OnPointerUp(const engine::ui::PointerEvent& event) override;

    /// Declares the run-time state.
    static void Reflect(engine::assets::TypeBuilder<InputPanel>& type);

protected:
    /// Takes the player, the screen width (read once) and the tuning from the game manager.
    void Start() override;
    /// While tracking: a travel of at least ShiftSensivity of the screen width since the last
    /// applied position becomes a shift request of travel x 2 x `_shiftMultiplier`.
    void Update() override;

private:
    /// Asks the player for a shift of `x`, when there is a player.
    void MakeShift(float x);

    bool _trackTouch = false;
    float _screenWidth = 0.0f;
    float _prevX = 0.0f;
    engine::core::Ref<PlayerController> _playerController;
    PlayerSettings _settings;
};

}  // namespace FloeRunner
