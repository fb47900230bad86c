/*
 * Carries out a call that is stored as names and an object reference, and converts it to and from
 * JSON. Read checks the names against the global registry while loading, yet Invoke looks them up
 * again each time, since the call keeps only strings and its target may have gone in the meantime.
 */
#include "engine/assets/ComponentCall.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace engine::assets {

ComponentCall::ComponentCall(core::Ref<core::GameObject> target, std::string component,
                             std::string method)
    : _target(std::move(target)), _component(std::move(component)), _method(std::move(method)) {}

void ComponentCall::Invoke() const {
    const ComponentType* type = ComponentRegistry::Global().Find(_component);
    const ComponentType::Method* method = type ? type->FindMethod(_method) : nullptr;
    core::GameObject* target = _target.Get();
    // A method found implies a type found, so type needs no test of its own below.
    if (!method || !target) {
        core::Log::Error("cannot call " + _component + "." + _method + ": " +
                         (target ? "no such operation" : "its object is gone"));
        return;
    }
    for (const auto& c : target->Components()) {
        const core::Component& component = *c;
        // Compares the dynamic type exactly, so a component of a derived class does not match; the
        // first match takes the call.
        if (type->Type() == std::type_index(typeid(component))) {
            method->call(*c);
            return;
        }
    }
    core::Log::Error("cannot call " + _component + "." + _method + ": \"" + target->Path() +
                     "\" has no " + _component);
}

void FieldCodec<ComponentCall>::Read(const Json& j, ComponentCall& out, ReadContext& ctx) {
    // Together with the three key tests, the size test refuses an object with extra keys.
    if (!j.is_object() || !j.contains("target") || !j.contains("component") ||
        !j.contains("method") || !j["component"].is_string() || !j["method"].is_string() ||
        j.size() != 3) {
        throw FieldError(
            "expected {\"target\": {\"ref\": ...}, \"component\": \"Type\", \"method\": \"Name\"}");
    }
    const std::string component = j["component"].get<std::string>();
    const std::string method = j["method"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Global().Find(component);
    if (!type) {
        throw FieldError("unknown component type \"" + component + "\"", "/component");
    }
    if (!type->FindMethod(method)) {
        throw FieldError(component + " has no operation \"" + method + "\"", "/method");
    }
    core::Ref<core::GameObject> target;
    try {
        FieldCodec<core::Ref<core::GameObject>>::Read(j["target"], target, ctx);
    } catch (const FieldError& e) {
        // Puts the key in front of the inner path, so a fault at /ref is reported at /target/ref.
        throw FieldError(e.what(), "/target" + e.SubPointer());
    }
    // Assigned last, so a throw above leaves out as it was.
    out = ComponentCall(target, component, method);
}

Json FieldCodec<ComponentCall>::Write(const ComponentCall& call) {
    return Json{{"target", FieldCodec<core::Ref<core::GameObject>>::Write(call.Target())},
                {"component", call.ComponentName()},
                {"method", call.MethodName()}};
}

}  // namespace engine::assets
