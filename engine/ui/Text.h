#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/Reflect.h"
#include "engine/render/FrameData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAlignment.h"

namespace engine::ui {

class Font;

/// A label: UTF-8 text drawn with a baked Font, one quad per glyph, aligned in its rectangle.
/// Characters the font lacks draw as '?'; '\n' starts a new line; with `wrap`, lines also break
/// on spaces to fit the rectangle's width. A font that cannot be loaded draws nothing.
///
/// Font size: `fontSize` is the em size in pixels of a 1080 x 1920 reference screen; on the real
/// screen it is multiplied by ScreenScale(), sqrt(width / 1080 x height / 1920), the canvas
/// scale of a reference-resolution canvas that matches width and height half and half.
///
/// Outline: while `outlineColor` has alpha, the glyphs are first drawn four times in that colour,
/// moved diagonally by `outlineWidth` reference pixels each way, so that the label reads on any
/// ground (white ice, blue sea). The outline's alpha is multiplied by the text's own, so it fades
/// with it.
///
/// The layout is kept and redone only when the text, size, font, alignment, line spacing, wrap,
/// rectangle or screen scale changes: steady frames allocate nothing.
class Text : public Graphic {
public:
    /// The text, UTF-8.
    const std::string& GetText() const { return _text; }
    /// Sets the text; the same text again changes nothing (no new layout).
    void SetText(std::string text);
    /// The em size in reference pixels (see the class comment).
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    /// The font's name: the resource "fonts/<name>.ttf".
    const std::string& FontName() const { return _font; }
    void SetFontName(std::string name);
    /// Where the block of lines sits in the rectangle.
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment);
    /// Multiplies the font's distance between baselines.
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    /// Whether lines break on spaces to fit the rectangle's width.
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap);

    /// The outline's colour; alpha 0 (the default) draws none.
    glm::vec4 OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(const glm::vec4& color) { _outlineColor = color; }
    /// How far the outline reaches past the glyphs, in reference pixels.
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float width) { _outlineWidth = width; }

    /// Size in screen pixels of the unwrapped text at the current screen scale: the widest line's
    /// advance by the height from the first line's ascent to the last line's descent; zero without
    /// a font.
    glm::vec2 PreferredSize() const;

    /// One quad per visible glyph, in the atlas of the font, coloured color with its alpha times
    /// `alpha`; with an outline, four quads per glyph in the outline's colour before them.
    void AddQuads(const UiRect& rect, float alpha, render::FrameData& frame) const override;

    /// The factor from reference pixels to screen pixels: sqrt(Screen width / 1080 x height /
    /// 1920).
    static float ScreenScale();

    /// Declares Graphic's fields, `text`, `fontSize`, `font`, `alignment`, `lineSpacing`, `wrap`,
    /// `outlineColor`, `outlineWidth`.
    static void Reflect(assets::TypeBuilder<Text>& type);

private:
    // A laid-out line: codepoints [begin, end) of _codepoints, `width` pixels of advance.
    struct Line {
        int begin;
        int end;
        float width;
    };

    /// Redoes _quads for `rect` and `scale` from the fields.
    void Layout(const UiRect& rect, float scale) const;
    /// Adds the laid-out glyph quads moved by `offset` pixels, in `color`.
    void AddGlyphs(const glm::vec2& offset, const glm::vec4& color, render::FrameData& frame) const;
    /// Splits _codepoints into _lines, breaking on spaces beyond `maxWidth` pixels when wrapping.
    void BreakLines(const Font& font, float pixels, float maxWidth) const;

    std::string _text;
    float _fontSize = 36.0f;
    std::string _font = "DejaVuSans";
    TextAlignment _alignment = TextAlignment::MiddleCenter;
    float _lineSpacing = 1.0f;
    bool _wrap = false;
    glm::vec4 _outlineColor{0.0f};
    float _outlineWidth = 4.0f;

    // The layout, and what it was made for.
    mutable bool _dirty = true;
    mutable UiRect _laidRect;
    mutable float _laidScale = 0.0f;
    mutable std::vector<char32_t> _codepoints;
    mutable std::vector<Line> _lines;
    /// The glyph quads, with the colour left white.
    mutable std::vector<render::UiQuad> _quads;
};

}  // namespace engine::ui
