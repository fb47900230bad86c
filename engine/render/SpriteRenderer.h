#pragma once

#include <string>

#include "engine/render/Drawable.h"

namespace engine::render {

/// A flat shape in its object's XY plane, facing -Z, one unit across at scale 1 (the gate's
/// marking ring, say): "circle", "ring" or "quad". Unlit by default.
class SpriteRenderer : public Drawable {
public:
    SpriteRenderer() { SetUnlit(true); }

    const std::string& MeshName() const override { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }

    /// Declares `sprite` after the drawable's fields.
    static void Reflect(assets::TypeBuilder<SpriteRenderer>& type);

private:
    std::string _sprite = "circle";
};

}  // namespace engine::render
