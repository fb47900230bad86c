#pragma once

#include <memory>
#include <utility>

#include "engine/assets/ReadContext.h"
#include "engine/assets/StructFields.h"

namespace FloeRunner {

/// How a tuning asset that a scene object holds is read and written (the FieldCodec of
/// std::shared_ptr<S> for each of the three assets): as any optional record is, null or left
/// out leaving it missing, and then, as the scene is copied, with S::CheckValues bringing what
/// the game cannot play into range.
template <class S>
struct TuningCodec {
    static void Read(const engine::assets::Json& j, std::shared_ptr<S>& out,
                     engine::assets::ReadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        auto value = std::make_shared<S>();
        engine::assets::FieldCodec<S>::Read(j, *value, ctx);
        // Checking a template reads it only to see that it reads: the copy warns, once.
        if (!ctx.Checking()) {
            value->CheckValues();
        }
        out = std::move(value);
    }
    static engine::assets::Json Write(const std::shared_ptr<S>& value) {
        return value ? engine::assets::FieldCodec<S>::Write(*value) : engine::assets::Json(nullptr);
    }
};

}  // namespace FloeRunner
