/*
 * Numbers textures and counts their pixel changes.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace engine::render {

namespace {
// Atomic, so textures made on different threads still get distinct ids.
std::atomic<int> g_nextId{1};
}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : _id(g_nextId++),
      _name(std::move(name)),
      _width(width),
      _height(height),
      _rgba(std::move(rgba)) {}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    _width = width;
    _height = height;
    _rgba = std::move(rgba);
    // The id stays the same, so only the version tells a backend its upload is stale.
    ++_version;
}

}  // namespace engine::render
