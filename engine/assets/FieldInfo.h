#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine::core {
class Component;
}

namespace engine::assets {

class ReadContext;

/// One registered field of a component type, by the name templates and dumps use.
class FieldInfo {
public:
    explicit FieldInfo(std::string name) : _name(std::move(name)) {}
    virtual ~FieldInfo() = default;

    const std::string& Name() const { return _name; }
    /// Sets the field of `component` from template JSON; throws FieldError when it cannot.
    virtual void Read(const nlohmann::json& value, core::Component& component,
                      ReadContext& context) const = 0;
    /// The field's current value as JSON, for state dumps.
    virtual nlohmann::json Write(const core::Component& component) const = 0;

private:
    std::string _name;
};

}  // namespace engine::assets
