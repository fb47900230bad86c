#pragma once

#include <stdexcept>
#include <string>

namespace engine::platform {

/// Thrown when an input script cannot be read or parsed; the message reads
/// "<source name>:<line number>: <what is wrong>".
class InputScriptError : public std::runtime_error {
public:
    /// Makes the error with its full message.
    explicit InputScriptError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine::platform
