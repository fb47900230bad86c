#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace floerunner::tools {

/// `text` when it holds at most `most` bytes; else its front, cut before a UTF-8 character that
/// would pass `most`, and "...".
std::string Shortened(std::string_view text, std::size_t most);

}  // namespace floerunner::tools
