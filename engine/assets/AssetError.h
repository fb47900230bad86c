#pragma once

#include <stdexcept>
#include <string>

namespace engine::assets {

/// A resource that cannot be loaded: names the file, the JSON pointer of the faulty value (empty
/// when the fault is the whole file) and what is wrong. what() is "file: pointer: reason".
class AssetError : public std::runtime_error {
public:
    AssetError(std::string file, std::string pointer, std::string reason)
        : std::runtime_error(Compose(file, pointer, reason)),
          _file(std::move(file)),
          _pointer(std::move(pointer)),
          _reason(std::move(reason)) {}

    const std::string& File() const { return _file; }
    const std::string& Pointer() const { return _pointer; }
    const std::string& Reason() const { return _reason; }

private:
    static std::string Compose(const std::string& file, const std::string& pointer,
                               const std::string& reason) {
        return file + ": " + (pointer.empty() ? "" : pointer + ": ") + reason;
    }
    std::string _file;
    std::string _pointer;
    std::string _reason;
};

}  // namespace engine::assets
