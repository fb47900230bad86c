#include "engine/assets/ComponentType.h"

#include <stdexcept>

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

// Lookups take the first of a name, so a second one would never be reached: it is refused where
// it is declared.
void ComponentType::AddMethod(Method method) {
    if (FindMethod(method.name)) {
        throw std::logic_error("component type \"" + _name + "\" declares two operations named \"" +
                               method.name + "\"");
    }
    _methods.push_back(std::move(method));
}

void ComponentType::AddField(std::unique_ptr<FieldInfo> field) {
    if (FindField(field->Name())) {
        throw std::logic_error("component type \"" + _name + "\" declares two fields named \"" +
                               field->Name() + "\" (its bases' fields included)");
    }
    _fields.push_back(std::move(field));
}

}  // namespace engine::assets
