/*
 * Refuses a buffer whose byte count does not match the stated size, then has stb_image_write
 * encode it; every failure leaves through one helper.
 */
#include "engine/render/PngWriter.h"

#include <stb/stb_image_write.h>

namespace engine::render {

bool PngWriter::Write(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba,
                      int width, int height, std::string* error) {
    const auto Fail = [&](const std::string& why) {
        if (error) {
            *error = "cannot write \"" + file.string() + "\": " + why;
        }
        return false;
    };
    if (width <= 0 || height <= 0) {
        return Fail("the image is empty");
    }
    // Widened before multiplying, so the product is not computed in int; 540 by 960 pixels need
    // 2073600 bytes.
    const std::size_t expected =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba.size() != expected) {
        return Fail(std::to_string(rgba.size()) + " bytes for " + std::to_string(width) + "x" +
                    std::to_string(height) + " RGBA pixels (" + std::to_string(expected) +
                    " expected)");
    }
    // The last argument is the row stride in bytes, rows being tightly packed; stb returns 0 on
    // failure.
    if (stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        return Fail("the file cannot be opened or written");
    }
    return true;
}

}  // namespace engine::render
