/*
 * Ties the two toggles to the saved choices. Both the start-up and a tap go through SetSound and
 * SetVibro, which store the value, change the icon and pass it on to the audio or haptics, so
 * these cannot drift apart. No copy of a choice is kept in the panel.
 */
#include "game/ui/Settings.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Image.h"
#include "game/flow/GameSound.h"
#include "game/vantor/Saves.h"

using Vantor::Saves::Saves;

void Settings::Reflect(engine::assets::TypeBuilder<Settings>& type) {
    type.Field("_vibroButton", &Settings::_vibroButton)
        .Field("_soundsButton", &Settings::_soundsButton)
        .Field("_vibroIcons", &Settings::_vibroIcons)
        .Field("_soundIcons", &Settings::_soundIcons)
        .Field("_content", &Settings::_content);
    type.Method("Switch", &Settings::Switch)
        .Method("SwitchSound", &Settings::SwitchSound)
        .Method("SwitchVibro", &Settings::SwitchVibro);
}

void Settings::Start() {
    // Writes the stored value back unchanged; the call is made for its effect on the icon and the
    // audio.
    SetSound(Saves::Sounds());
    SetVibro(Saves::Vibro());
}

void Settings::Switch() {
    // The content's own flag is toggled, whatever the state of its parents.
    if (_content) {
        _content->SetActive(!_content->ActiveSelf());
    }
}

void Settings::SwitchSound() {
    SetSound(!Saves::Sounds());
}

void Settings::SwitchVibro() {
    SetVibro(!Saves::Vibro());
}

void Settings::SetSound(bool x) {
    Saves::SetSounds(x);
    ShowIcon(_soundsButton.Get(), _soundIcons, x);
    // Makes the audio master when nothing has yet, so that a stored "off" holds from the start.
    if (FloeRunner::GameSound* sound = FloeRunner::GameSound::Current()) {
        sound->SetSoundActivity(GetGameObject().GetScene(), x);
    }
}

void Settings::SetVibro(bool x) {
    Saves::SetVibro(x);
    ShowIcon(_vibroButton.Get(), _vibroIcons, x);
    engine::platform::Haptics::SetEnabled(x);
}

void Settings::ShowIcon(engine::ui::Image* button, const std::vector<std::string>& icons, bool on) {
    const std::size_t index = on ? 1 : 0;
    // A list with one entry has no "on" sprite: index 1 fails the test and the button keeps its
    // present picture.
    if (button && index < icons.size()) {
        button->SetOverrideSprite(icons[index]);
    }
}
