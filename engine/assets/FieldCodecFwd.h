#pragma once

// What a header needs to declare a FieldCodec specialisation of its own type whose functions are
// defined in its source file: the codec template and the JSON type, by declaration only.

#include <nlohmann/json_fwd.hpp>

namespace engine::assets {

using Json = nlohmann::json;

class ReadContext;

/// How one kind of field value reads from template JSON and writes to state dumps; the engine's
/// own are in FieldCodec.h.
template <class T, class Enable = void>
struct FieldCodec;

}  // namespace engine::assets
