#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/render/Texture.h"

namespace engine::ui {

/// One baked glyph, in pixels of the bake size.
struct Glyph {
    /// How far the pen moves after this glyph.
    float advance = 0.0f;
    /// The glyph's box relative to the pen on the baseline, +y up (empty for a space).
    glm::vec2 boxMin{0.0f};
    glm::vec2 boxMax{0.0f};
    /// The box in the atlas (0..1, v from the top row): uvMin is its top-left corner.
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

/// A TrueType font (the resource "fonts/<name>.ttf") baked once at kBakeSize pixels per em into
/// one atlas texture: white glyphs with their coverage in alpha, for printable ASCII (32..126) and
/// Latin-1 (160..255).
class Font {
public:
    /// Pixels per em of the baked glyphs; metrics and glyph boxes are in these pixels.
    static constexpr float kBakeSize = 64.0f;

    /// The named font, loaded on first use and kept for the program's life (loaded again when the
    /// resource roots have changed since). A font that cannot be found or read logs an error
    /// naming its resource and gives null, once per set of roots.
    static const Font* Get(std::string_view name = "DejaVuSans");

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The glyph of `codepoint`, or null when it was not baked.
    const Glyph* Find(char32_t codepoint) const;
    /// Height of the tallest glyphs above the baseline.
    float Ascent() const { return _ascent; }
    /// Depth of the lowest glyphs below the baseline (negative).
    float Descent() const { return _descent; }
    /// Distance from one baseline to the next.
    float LineHeight() const { return _lineHeight; }
    /// The atlas all glyphs of this font are drawn from.
    const render::Texture& Atlas() const { return *_atlas; }

private:
    static constexpr char32_t kGlyphCount = 256;

    Font() = default;
    /// Loads and bakes the font resource `path`; logs and gives null on failure.
    static std::unique_ptr<Font> Load(const std::string& path);

    std::array<Glyph, kGlyphCount> _glyphs{};
    float _ascent = 0.0f;
    float _descent = 0.0f;
    float _lineHeight = 0.0f;
    std::unique_ptr<render::Texture> _atlas;
};

}  // namespace engine::ui
