/*
 * Keeps component types findable by name and by C++ class. One map owns the descriptions and the
 * other holds plain pointers to them, so both must gain an entry together; Has rules out conflicts
 * before Insert runs.
 */
#include "engine/assets/ComponentRegistry.h"

#include <stdexcept>

namespace engine::assets {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(const core::Component& component) const {
    auto it = _byType.find(std::type_index(typeid(component)));
    return it == _byType.end() ? nullptr : it->second;
}

bool ComponentRegistry::Has(const std::string& name, std::type_index type) const {
    const ComponentType* byName = Find(name);
    auto byType = _byType.find(type);
    if (!byName && byType == _byType.end()) {
        return false;
    }
    if (byName && byName->Type() == type) {
        return true;
    }
    // Either way templates or dumps would quietly go by the first registration.
    if (byName) {
        throw std::logic_error("component type name \"" + name + "\" is registered for two types");
    }
    // Reached only when byName is null, so byType points at an entry here.
    throw std::logic_error("one component type is registered as both \"" + byType->second->Name() +
                           "\" and \"" + name + "\"");
}

void ComponentRegistry::Insert(std::unique_ptr<ComponentType> type) {
    // The pointer must be taken before the move in the next line empties type; the object itself
    // stays at its address, so the pointer remains valid.
    _byType.emplace(type->Type(), type.get());
    _byName.emplace(type->Name(), std::move(type));
}

}  // namespace engine::assets
