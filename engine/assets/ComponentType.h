#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/FieldInfo.h"
#include "engine/core/Component.h"

namespace engine::assets {

/// A component type known to templates and dumps: its name, how to make one, its fields.
class ComponentType {
public:
    ComponentType(std::string name, std::type_index type,
                  std::function<std::unique_ptr<core::Component>()> create)
        : _name(std::move(name)), _type(type), _create(std::move(create)) {}

    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }
    std::unique_ptr<core::Component> Create() const { return _create(); }

    const std::vector<std::unique_ptr<FieldInfo>>& Fields() const { return _fields; }

    /// An operation without arguments that templates may call by name (a button's click).
    struct Method {
        std::string name;
        std::function<void(core::Component&)> call;
    };
    const std::vector<Method>& Methods() const { return _methods; }
    /// The operation of that name, or null.
    const Method* FindMethod(std::string_view name) const;
    /// Adds an operation; throws std::logic_error when the type has one of that name already.
    void AddMethod(Method method);
    /// The field of that name, or null.
    const FieldInfo* FindField(std::string_view name) const;
    /// Adds a field; throws std::logic_error when the type has one of that name already.
    void AddField(std::unique_ptr<FieldInfo> field);

private:
    std::string _name;
    std::type_index _type;
    std::function<std::unique_ptr<core::Component>()> _create;
    std::vector<std::unique_ptr<FieldInfo>> _fields;
    std::vector<Method> _methods;
};

}  // namespace engine::assets
