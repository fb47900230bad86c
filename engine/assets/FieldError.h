#pragma once

#include <stdexcept>
#include <string>

namespace engine::assets {

/// Thrown by a field codec for a value it cannot take. `subPointer` locates the fault inside the
/// value (an array index, say) and is appended to the field's own JSON pointer.
class FieldError : public std::runtime_error {
public:
    explicit FieldError(const std::string& reason, std::string subPointer = {})
        : std::runtime_error(reason), _subPointer(std::move(subPointer)) {}
    const std::string& SubPointer() const { return _subPointer; }

private:
    std::string _subPointer;
};

}  // namespace engine::assets
