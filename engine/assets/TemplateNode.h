#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonPath.h"

namespace engine::assets {

class ComponentType;
class FieldInfo;

/// One field assignment of a template, kept with where it came from for error messages.
struct FieldValue {
    const FieldInfo* field = nullptr;
    nlohmann::json value;
    /// The file the value was written in, shared by every value of that file.
    std::shared_ptr<const std::string> file;
    JsonPath pointer;
    /// Parent hops from the object that holds the component to the object that references in
    /// this value are relative to (one hop past a scene's root means the whole scene).
    int contextUp = 0;
};

/// A component of a template object and the fields it sets, in the order they are applied.
struct ComponentEntry {
    const ComponentType* type = nullptr;
    std::vector<FieldValue> values;
};

/// One object of a template, with nested template instances already expanded into it.
struct TemplateNode {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<ComponentEntry> components;
    std::vector<TemplateNode> children;
};

}  // namespace engine::assets
