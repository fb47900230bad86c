/*
 * Turns a scene into a JSON snapshot. Capture walks the scene's objects in order and hands each
 * one to Describe, which looks up every component in the registry and lets the registered fields
 * write their own values. The scene is only read, and nothing is kept between calls.
 */
#include "engine/assets/StateDump.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/core/Scene.h"

namespace engine::assets {

nlohmann::json StateDump::Capture(const core::Scene& scene, int frame, float time,
                                  const ComponentRegistry& registry) {
    Json objects = Json::array();
    for (const auto& object : scene.Objects()) {
        objects.push_back(Describe(*object, registry));
    }
    return Json{{"frame", frame}, {"time", time}, {"objects", std::move(objects)}};
}

nlohmann::json StateDump::Describe(const core::GameObject& object,
                                   const ComponentRegistry& registry) {
    const core::Transform& t = object.GetTransform();
    Json components = Json::object();
    for (const auto& component : object.Components()) {
        // A component whose type is not registered is skipped without an error, so its absence
        // from a dump does not mean that the object lacks it.
        const ComponentType* type = registry.Find(*component);
        if (!type) {
            continue;
        }
        Json fields = Json::object();
        for (const auto& field : type->Fields()) {
            fields[field->Name()] = field->Write(*component);
        }
        // A second component of one type gets its position in the list after its name.
        std::string key = type->Name();
        // Without the search for a free key, a later component would overwrite an earlier one.
        // Three components of a type named "Light" become "Light", "Light#2" and "Light#3".
        for (int n = 2; components.contains(key); ++n) {
            key = type->Name() + "#" + std::to_string(n);
        }
        components[key] = std::move(fields);
    }
    return Json{{"path", object.Path()},
                {"name", object.Name()},
                {"tag", object.Tag()},
                {"active", object.ActiveInHierarchy()},
                {"position", FieldCodec<glm::vec3>::Write(t.Position())},
                {"rotation", FieldCodec<glm::quat>::Write(t.Rotation())},
                {"scale", FieldCodec<glm::vec3>::Write(t.LossyScale())},
                {"components", std::move(components)}};
}

}  // namespace engine::assets
