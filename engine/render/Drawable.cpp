#include "engine/render/Drawable.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshLibrary.h"

namespace engine::render {

const Mesh* Drawable::GetMesh() const {
    // Templates set the name as a plain field, so resolve lazily and again when it changes.
    const std::string& name = MeshName();
    if (_resolvedName != name) {
        _resolvedName = name;
        _resolved = MeshLibrary::Find(name);
        if (!_resolved) {
            core::Log::Error("no mesh \"" + name + "\" for \"" + GetGameObject().Path() + "\"");
        }
    }
    return _resolved;
}

void Drawable::Reflect(assets::TypeBuilder<Drawable>& type) {
    type.Field("color", &Drawable::_color).Field("unlit", &Drawable::_unlit);
}

}  // namespace engine::render
