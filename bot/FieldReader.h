#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::core {
class Component;
}

namespace floerunner::bot {

/// Reads what a component shows of itself: its registered fields (template settings and
/// run-time state) by the names the state dump uses. Nothing is changed.
class FieldReader {
public:
    FieldReader() = delete;

    /// The field `name` of `component` as the state dump writes it. Throws std::logic_error
    /// naming the type and the field when the component's type is not registered or has no such
    /// field (the game has changed under the bot).
    static nlohmann::json Read(const engine::core::Component& component, std::string_view name);
    /// The field `name` of `component` as a T.
    template <class T>
    static T Get(const engine::core::Component& component, std::string_view name) {
        return Read(component, name).get<T>();
    }
};

}  // namespace floerunner::bot
