#include "engine/assets/ComponentType.h"

namespace engine::assets {

const FieldInfo* ComponentType::FindField(std::string_view name) const {
    for (const auto& f : _fields) {
        if (f->Name() == name) {
            return f.get();
        }
    }
    return nullptr;
}

const ComponentType::Method* ComponentType::FindMethod(std::string_view name) const {
    for (const auto& m : _methods) {
        if (m.name == name) {
            return &m;
        }
    }
    return nullptr;
}

}  // namespace engine::assets
