#pragma once

#include <string_view>

namespace engine::render {
class Texture;
}

namespace engine::ui {

/// The built-in interface icons, drawn by code (anti-aliased distance shapes) at first use:
/// white shapes on transparent, 128 x 128, tinted by the drawing colour. Names: "white",
/// "circle", "rounded" (a rounded rectangle for buttons), "star", "gear", "speaker_on",
/// "speaker_off", "vibration_on", "vibration_off", "hand", "penguin".
class Sprites {
public:
    Sprites() = delete;

    /// The sprite of that name, kept for the program's life; null for an unknown name.
    static const render::Texture* Find(std::string_view name);
    /// Width and height of every sprite, in pixels.
    static constexpr int kSize = 128;
};

}  // namespace engine::ui
