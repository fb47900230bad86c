#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

/// An RGBA8 image held on the CPU (rows from the top); backends upload it on first use, keyed by
/// its id, and again when its version changes (a font atlas that grew, say).
class Texture {
public:
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    int Id() const { return _id; }
    const std::string& Name() const { return _name; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<std::uint8_t>& Pixels() const { return _rgba; }
    /// Bumped by every change of the pixels.
    int Version() const { return _version; }
    /// Replaces the pixels (same size or a new one).
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

private:
    int _id;
    std::string _name;
    int _width;
    int _height;
    std::vector<std::uint8_t> _rgba;
    int _version = 0;
};

}  // namespace engine::render
