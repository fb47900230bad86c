#pragma once

#include <string>

namespace floerunner::tools {

/// One thing wrong with a level file: where (a JSON pointer into the file, RFC 6901; empty for
/// the whole file) and what.
struct LevelFault {
    std::string pointer;
    std::string message;
};

}  // namespace floerunner::tools
