#pragma once

#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::core {
class GameObject;
}
namespace engine::ui {
class Image;
}

/// The settings menu: a button that opens and closes its content, and two toggles for the sound
/// and the vibration. The choices live in the saved progress (written only when it saves on
/// pause, focus loss or quit); the panel shows them on the toggles' icons and keeps the audio
/// master's switch and the haptics' switch equal to them, from the first frame of every launch.
class Settings : public engine::core::Component {
public:
    /// Opens the content when it is closed, closes it otherwise.
    void Switch();
    /// Flips the stored sound choice and applies it.
    void SwitchSound();
    /// Flips the stored vibration choice and applies it.
    void SwitchVibro();

    /// Declares `_vibroButton`, `_soundsButton`, `_vibroIcons`, `_soundIcons`, `_content` and
    /// the operations Switch, SwitchSound and SwitchVibro.
    static void Reflect(engine::assets::TypeBuilder<Settings>& type);

protected:
    /// Applies both stored choices.
    void Start() override;

private:
    void SetSound(bool x);
    void SetVibro(bool x);
    /// Shows `icons`[1] on `button` when `on`, else `icons`[0]; nothing for a missing one.
    static void ShowIcon(engine::ui::Image* button, const std::vector<std::string>& icons, bool on);

    engine::core::Ref<engine::ui::Image> _vibroButton;
    engine::core::Ref<engine::ui::Image> _soundsButton;
    // Entry 0 is the "off" sprite, entry 1 the "on" one.
    std::vector<std::string> _vibroIcons;
    std::vector<std::string> _soundIcons;
    engine::core::Ref<engine::core::GameObject> _content;
};
