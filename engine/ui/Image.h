#pragma once

#include <string>
#include <utility>

#include "engine/assets/Reflect.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

/// One quad over its rectangle showing a built-in sprite (Sprites) tinted by the colour, or plain
/// colour when the sprite is "" (or not a known name). `overrideSprite`, when not empty, is shown
/// instead of `sprite` (a toggle's other state, say).
class Image : public Graphic {
public:
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    const std::string& OverrideSprite() const { return _overrideSprite; }
    void SetOverrideSprite(std::string sprite) { _overrideSprite = std::move(sprite); }

    /// One quad over `rect` with the shown sprite, colour alpha times `alpha`.
    void AddQuads(const UiRect& rect, float alpha, render::FrameData& frame) const override;

    /// Declares Graphic's fields, `sprite` and `overrideSprite`.
    static void Reflect(assets::TypeBuilder<Image>& type);

private:
    std::string _sprite;
    std::string _overrideSprite;
};

}  // namespace engine::ui
