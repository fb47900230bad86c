#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine::core {
class Component;
}

namespace engine::assets {

class ReadContext;

/// One registered field of a component type, by the name templates and dumps use.
class FieldInfo {
public:
    /// Who sets the field: state dumps show every field, templates may set only the first kind.
    enum class Mode : unsigned char {
        Settable,  // set by templates (TypeBuilder::Field)
        State,     // run-time state, only shown (TypeBuilder::State)
    };

    FieldInfo(std::string name, Mode mode) : _name(std::move(name)), _mode(mode) {}
    virtual ~FieldInfo() = default;

    const std::string& Name() const { return _name; }
    /// True for run-time state, which a template that sets it is refused for.
    bool IsState() const { return _mode == Mode::State; }
    /// Sets the field of `component` from template JSON; throws FieldError when it cannot.
    virtual void Read(const nlohmann::json& value, core::Component& component,
                      ReadContext& context) const = 0;
    /// The field's current value as JSON, for state dumps.
    virtual nlohmann::json Write(const core::Component& component) const = 0;

private:
    std::string _name;
    Mode _mode;
};

}  // namespace engine::assets
