#include "engine/assets/ComponentRegistry.h"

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

void ComponentRegistry::Insert(std::unique_ptr<ComponentType> type) {
    _byType.emplace(type->Type(), type.get());
    _byName.emplace(type->Name(), std::move(type));
}

}  // namespace engine::assets
