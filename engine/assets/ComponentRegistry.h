#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/assets/ComponentType.h"
#include "engine/assets/TypeBuilder.h"

namespace engine::assets {

/// The component types that templates can create and state dumps can show, by name. Each type
/// registers once; the same registration loads templates and dumps state.
class ComponentRegistry {
public:
    /// The registry that Resources and the state dump use.
    static ComponentRegistry& Global();

    /// Registers T under `name` with the fields of its static Reflect(TypeBuilder<T>&), if any.
    /// Registering the same type again under the same name changes nothing. Throws
    /// std::logic_error, and changes nothing, when `name` names another type, T is registered
    /// under another name, or Reflect declares one name twice.
    template <class T>
    void Add(const std::string& name) {
        if (Has(name, std::type_index(typeid(T)))) {
            return;
        }
        auto type = std::make_unique<ComponentType>(name, std::type_index(typeid(T)),
                                                    [] { return std::make_unique<T>(); });
        if constexpr (requires(TypeBuilder<T> & b) { T::Reflect(b); }) {
            TypeBuilder<T> builder(*type);
            T::Reflect(builder);
        }
        Insert(std::move(type));
    }

    const ComponentType* Find(std::string_view name) const;
    /// The registered type of this exact class, or null.
    const ComponentType* Find(const core::Component& component) const;

private:
    /// True when `type` is registered under `name`; false when neither is registered; throws
    /// std::logic_error when one of them is registered with another.
    bool Has(const std::string& name, std::type_index type) const;
    void Insert(std::unique_ptr<ComponentType> type);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> _byName;
    std::unordered_map<std::type_index, const ComponentType*> _byType;
};

}  // namespace engine::assets
