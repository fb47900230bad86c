#pragma once

#include <string>

#include "engine/assets/FieldCodecFwd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::assets {

class ComponentType;

/// A call, set in a template, of a registered operation of a component: the first component of
/// the registered type `component` on the object `target`, operation `method` (declared with
/// TypeBuilder::Method). In JSON:
///   {"target": {"ref": "GAME MANAGER"}, "component": "GameManager", "method": "Restart"}
/// The type and the operation are checked when the template loads.
class ComponentCall {
public:
    ComponentCall() = default;
    ComponentCall(core::Ref<core::GameObject> target, std::string component, std::string method);

    const core::Ref<core::GameObject>& Target() const { return _target; }
    const std::string& ComponentName() const { return _component; }
    const std::string& MethodName() const { return _method; }

    /// Makes the call; logs an error and does nothing when the target, its component or the
    /// operation is missing.
    void Invoke() const;

private:
    core::Ref<core::GameObject> _target;
    std::string _component;
    std::string _method;
};

template <>
struct FieldCodec<ComponentCall> {
    static void Read(const Json& j, ComponentCall& out, ReadContext& ctx);
    static Json Write(const ComponentCall& call);
};

}  // namespace engine::assets
