#pragma once

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <stb/stb_image.h>

namespace floerunner::testing {

/// A PNG that the app wrote, as RGBA rows from the top. Copied to the path that the environment
/// variable `keepVariable` names, when it is set, so that a person can look at it.
class Screenshot {
public:
    Screenshot(const std::filesystem::path& file, const char* keepVariable)
        : _pixels(stbi_load(file.string().c_str(), &_width, &_height, &_channels, 4),
                  stbi_image_free) {
        if (const char* keep = std::getenv(keepVariable)) {
            std::filesystem::copy_file(file, keep,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    /// False when the file could not be read; Error says why.
    explicit operator bool() const { return _pixels != nullptr; }
    static std::string Error() { return stbi_failure_reason(); }
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// The RGBA of the pixel at (x, y) from the top-left.
    const unsigned char* At(int x, int y) const {
        return _pixels.get() + (std::size_t(y) * std::size_t(_width) + std::size_t(x)) * 4;
    }

private:
    int _width = 0;
    int _height = 0;
    int _channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> _pixels;
};

}  // namespace floerunner::testing
