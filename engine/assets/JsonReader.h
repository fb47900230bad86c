#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::assets {

/// Reads the JSON text of an asset file. Any fault (a syntax error, a number beyond the range of
/// a double, nesting deeper than kMaxDepth) throws AssetError with the file, the JSON pointer of
/// the element being read where the text went wrong, and the reason.
class JsonReader {
public:
    /// Deepest nesting of arrays and objects taken, the outermost counting as 1. Real templates
    /// nest about ten deep; the limit keeps a hostile file from costing stack or memory.
    static constexpr int kMaxDepth = 128;

    /// The document in `text`; `file` is only used in the error.
    static nlohmann::json Read(std::string_view text, const std::string& file);
};

}  // namespace engine::assets
