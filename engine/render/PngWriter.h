#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::render {

/// Saves pixels as PNG files (screenshots).
class PngWriter {
public:
    /// Writes `rgba` (width × height RGBA8 pixels, rows from the top) to `file`; on failure
    /// returns false and, when `error` is given, sets it to a message naming the file.
    static bool Write(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba,
                      int width, int height, std::string* error);
};

}  // namespace engine::render
