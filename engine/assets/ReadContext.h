#pragma once

#include <string_view>

namespace engine::core {
class Component;
class GameObject;
}  // namespace engine::core

namespace engine::assets {

/// What a field codec may ask while it reads a value: references to other objects of the same
/// template are paths relative to its root ("" is the root, "Model/Hull" a descendant).
/// While a template is being checked no objects exist yet, so references are only checked.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    /// True while a template is checked rather than copied.
    virtual bool Checking() const = 0;
    /// While copying: the object at `path`, or null.
    virtual core::GameObject* FindObject(std::string_view path) const = 0;
    /// While checking: whether an object will be at `path`, and, when `isA` is given, whether it
    /// will have a component for which `isA` is true.
    virtual bool WillHave(std::string_view path,
                          bool (*isA)(const core::Component&) = nullptr) const = 0;
};

}  // namespace engine::assets
