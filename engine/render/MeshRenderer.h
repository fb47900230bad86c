#pragma once

#include <string>

#include "engine/render/Drawable.h"

namespace engine::render {

/// Draws a built-in mesh ("box", "plate", "penguin", ...), lit by default.
class MeshRenderer : public Drawable {
public:
    const std::string& MeshName() const override { return _mesh; }
    void SetMesh(std::string name) { _mesh = std::move(name); }

    /// Declares `mesh` after the drawable's fields.
    static void Reflect(assets::TypeBuilder<MeshRenderer>& type);

private:
    std::string _mesh = "box";
};

}  // namespace engine::render
