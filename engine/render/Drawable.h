#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Registered.h"

namespace engine::render {

class Mesh;

/// Base of the components that put a built-in mesh (MeshLibrary) on screen in one colour at
/// their object's placement. Drawn while enabled and on an object active in the hierarchy;
/// copies of the same mesh and lighting are drawn together in one instanced call.
class Drawable : public core::Component, public core::Registered<Drawable> {
public:
    /// Colour as linear RGBA in [0, 1]; alpha below 1 blends.
    glm::vec4 Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    /// Drawn without the light (flat colour), as sprites and glowing things are.
    bool Unlit() const { return _unlit; }
    void SetUnlit(bool unlit) { _unlit = unlit; }

    /// Name of the built-in mesh this draws.
    virtual const std::string& MeshName() const = 0;
    /// That mesh, or null for an unknown name (logged once per name).
    const Mesh* GetMesh() const;

    /// Declares `color` and `unlit`.
    static void Reflect(assets::TypeBuilder<Drawable>& type);

private:
    glm::vec4 _color{1.0f};
    bool _unlit = false;
    mutable const Mesh* _resolved = nullptr;
    mutable std::string _resolvedName;
};

}  // namespace engine::render
