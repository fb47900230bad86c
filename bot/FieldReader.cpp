/*
 * Looks up a component's type in the global registry, then the field by name, and returns its
 * value as JSON; a failed lookup throws instead of yielding an empty value.
 */
#include "bot/FieldReader.h"

#include <stdexcept>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ComponentType.h"
#include "engine/assets/FieldInfo.h"

namespace floerunner::bot {

nlohmann::json FieldReader::Read(const engine::core::Component& component, std::string_view name) {
    const engine::assets::ComponentType* type =
        engine::assets::ComponentRegistry::Global().Find(component);
    if (!type) {
        throw std::logic_error("bot: a component of an unregistered type has no field \"" +
                               std::string(name) + "\"");
    }
    const engine::assets::FieldInfo* field = type->FindField(name);
    if (!field) {
        throw std::logic_error("bot: " + type->Name() + " has no field \"" + std::string(name) +
                               "\"");
    }
    // Write only produces the JSON from the component, which is passed as const.
    return field->Write(component);
}

}  // namespace floerunner::bot
