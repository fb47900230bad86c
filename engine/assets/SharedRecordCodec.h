#pragma once

#include <memory>

#include "engine/assets/StructFields.h"

namespace engine::assets {

/// An optional record held by shared pointer (a tuning asset set in a scene, say): null, or a
/// field left out, leaves the pointer empty; an object makes a new record of the type's own
/// defaults with the listed fields set. State dumps write null or the record's fields.
template <ReflectedStruct S>
struct FieldCodec<std::shared_ptr<S>> {
    static void Read(const Json& j, std::shared_ptr<S>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        auto value = std::make_shared<S>();
        FieldCodec<S>::Read(j, *value, ctx);
        out = std::move(value);
    }
    static Json Write(const std::shared_ptr<S>& value) {
        return value ? FieldCodec<S>::Write(*value) : Json(nullptr);
    }
};

}  // namespace engine::assets
