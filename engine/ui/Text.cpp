/*
 * Lays out UTF-8 text as glyph quads and adds them to the frame, with an optional outline. Decode
 * turns the bytes into codepoints the font can draw, BreakLines splits these into lines, and
 * Layout places a quad for each visible glyph. AddQuads repeats that work only when a setter
 * marked the text dirty or the rectangle or screen scale changed; otherwise it reuses the cached
 * quads. PreferredSize shares the codepoint and line buffers but leaves the quads alone, so
 * measuring does not disturb the cache.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/assets/TypeBuilder.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Font.h"

namespace engine::ui {

namespace {

// Lies outside the baked ranges, so Find gives null for it and Decode writes '?'.
constexpr char32_t kInvalid = 0xFFFD;

// Replaces `out` with the codepoints of UTF-8 `text` as drawn by `font`: '\n' kept, other control
// characters dropped, anything the font lacks (malformed bytes too) as '?'.
void Decode(std::string_view text, const Font& font, std::vector<char32_t>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        char32_t c = kInvalid;
        // A stray continuation byte or a sequence cut off by the end of the text uses up one byte,
        // so the loop always advances.
        if (length == 0 || i + length > text.size()) {
            length = 1;
        } else {
            // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
            // For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is 0xE9.
            c = length == 1 ? lead : lead & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80) {
                    c = kInvalid;
                    // Stops before the byte that broke the sequence, so it is read again as a lead
                    // byte and a valid character there is not lost.
                    length = k;
                    break;
                }
                c = (c << 6) | (next & 0x3F);
            }
        }
        i += length;
        if (c == '\n') {
            out.push_back(c);
        } else if (c >= 32 && c != 127) {
            // Layout and BreakLines dereference Find's result without a check; they rely on this
            // substitution and on '?' being baked.
            out.push_back(font.Find(c) ? c : U'?');
        }
    }
}

// Height from the first line's ascent to the last line's descent.
float BlockHeight(const Font& font, float pixels, float step, std::size_t lines) {
    // Needs at least one line, which BreakLines provides even for empty text. Descent is negative,
    // so subtracting it adds height: three lines at step 50 with a 60 pixel glyph span make 160.
    return static_cast<float>(lines - 1) * step + (font.Ascent() - font.Descent()) * pixels;
}

}  // namespace

void Text::SetText(std::string text) {
    // Setting the same text again keeps the cached layout, so callers may do it each frame.
    if (text != _text) {
        _text = std::move(text);
        _dirty = true;
    }
}

void Text::SetFontSize(float size) {
    // The old flag is kept in the test so that an unchanged value cannot clear a change still
    // waiting for layout.
    _dirty = _dirty || size != _fontSize;
    _fontSize = size;
}

void Text::SetFontName(std::string name) {
    if (name != _font) {
        _font = std::move(name);
        _dirty = true;
    }
}

void Text::SetAlignment(TextAlignment alignment) {
    _dirty = _dirty || alignment != _alignment;
    _alignment = alignment;
}

void Text::SetLineSpacing(float spacing) {
    _dirty = _dirty || spacing != _lineSpacing;
    _lineSpacing = spacing;
}

void Text::SetWrap(bool wrap) {
    _dirty = _dirty || wrap != _wrap;
    _wrap = wrap;
}

float Text::ScreenScale() {
    // Geometric mean of the width and height ratios to a 1080 x 1920 screen: 2160 x 3840 gives 2,
    // and 2160 x 1920 gives about 1.41.
    return std::sqrt(static_cast<float>(platform::Screen::Width()) / 1080.0f *
                     static_cast<float>(platform::Screen::Height()) / 1920.0f);
}

glm::vec2 Text::PreferredSize() const {
    const Font* font = Font::Get(_font);
    if (!font) {
        return glm::vec2(0.0f);
    }
    const float pixels = _fontSize * ScreenScale() / Font::kBakeSize;
    Decode(_text, *font, _codepoints);
    // With no width limit only '\n' starts a new line, whatever `_wrap` says. The resulting size
    // is in screen pixels.
    BreakLines(*font, pixels, std::numeric_limits<float>::infinity());
    float width = 0.0f;
    for (const Line& line : _lines) {
        width = std::max(width, line.width);
    }
    const float step = font->LineHeight() * pixels * _lineSpacing;
    return {width, BlockHeight(*font, pixels, step, _lines.size())};
}

void Text::AddQuads(const UiRect& rect, float alpha, render::FrameData& frame) const {
    const float scale = ScreenScale();
    // Cached quads hold screen positions, so a rectangle that merely moved needs a new layout too.
    if (_dirty || rect.min != _laidRect.min || rect.max != _laidRect.max || scale != _laidScale) {
        Layout(rect, scale);
        _dirty = false;
        _laidRect = rect;
        _laidScale = scale;
    }
    glm::vec4 color = Color();
    color.a *= alpha;
    glm::vec4 outline = _outlineColor;
    // `color.a` already includes the group alpha, so the outline fades along with the text.
    outline.a *= color.a;
    if (outline.a > 0.0f) {
        const float d = _outlineWidth * scale;
        // The outline is four copies of the text shifted diagonally, added before the fill; a
        // width of 2 at scale 1.5 shifts them by 3 pixels.
        for (const glm::vec2 offset :
             {glm::vec2(-d, -d), glm::vec2(d, -d), glm::vec2(-d, d), glm::vec2(d, d)}) {
            AddGlyphs(offset, outline, frame);
        }
    }
    AddGlyphs(glm::vec2(0.0f), color, frame);
}

void Text::AddGlyphs(const glm::vec2& offset, const glm::vec4& color,
                     render::FrameData& frame) const {
    // Works on a copy of each quad, so the cache keeps its unshifted positions and a colour change
    // needs no layout.
    for (render::UiQuad quad : _quads) {
        quad.min += offset;
        quad.max += offset;
        quad.color = color;
        frame.AddUiQuad(quad);
    }
}

void Text::Layout(const UiRect& rect, float scale) const {
    // Cleared before the font check, so a missing font draws nothing rather than the previous
    // layout.
    _quads.clear();
    const Font* font = Font::Get(_font);
    if (!font) {
        return;
    }
    const float pixels = _fontSize * scale / Font::kBakeSize;
    Decode(_text, *font, _codepoints);
    BreakLines(*font, pixels, _wrap ? rect.Size().x : std::numeric_limits<float>::infinity());

    // The alignment's value is row * 3 + column, counted from the top left: 5 is row 1, column 2,
    // the middle right. Reordering the enum would break this.
    const int column = static_cast<int>(_alignment) % 3;
    const int row = static_cast<int>(_alignment) / 3;
    const float step = font->LineHeight() * pixels * _lineSpacing;
    const float height = BlockHeight(*font, pixels, step, _lines.size());
    const float top = row == 0   ? rect.max.y
                      : row == 1 ? rect.Center().y + height * 0.5f
                                 : rect.min.y + height;
    // The pen sits on the baseline, one ascent below the top of the block.
    glm::vec2 pen{0.0f, top - font->Ascent() * pixels};
    for (const Line& line : _lines) {
        pen.x = column == 0   ? rect.min.x
                : column == 1 ? rect.Center().x - line.width * 0.5f
                              : rect.max.x - line.width;
        for (int i = line.begin; i < line.end; ++i) {
            const Glyph& glyph = *font->Find(_codepoints[i]);
            // A space has an empty box: it adds no quad but still moves the pen.
            if (glyph.boxMax.x > glyph.boxMin.x && glyph.boxMax.y > glyph.boxMin.y) {
                _quads.push_back(render::UiQuad{pen + glyph.boxMin * pixels,
                                                pen + glyph.boxMax * pixels, glyph.uvMin,
                                                glyph.uvMax, glm::vec4(1.0f), &font->Atlas()});
            }
            pen.x += glyph.advance * pixels;
        }
        pen.y -= step;
    }
}

void Text::BreakLines(const Font& font, float pixels, float maxWidth) const {
    _lines.clear();
    const int count = static_cast<int>(_codepoints.size());
    const auto advance = [&](int i) { return font.Find(_codepoints[i])->advance * pixels; };
    int paragraph = 0;
    while (true) {
        int paragraphEnd = paragraph;
        while (paragraphEnd < count && _codepoints[paragraphEnd] != '\n') {
            ++paragraphEnd;
        }
        // Greedy: take words (with the spaces before them) while they fit; the first always does.
        int begin = paragraph;
        // Runs at least once, so an empty paragraph still yields a line and blank lines keep their
        // height.
        do {
            int end = begin;
            float width = 0.0f;
            while (end < paragraphEnd) {
                int wordEnd = end;
                float widthThere = width;
                while (wordEnd < paragraphEnd && _codepoints[wordEnd] == ' ') {
                    widthThere += advance(wordEnd++);
                }
                while (wordEnd < paragraphEnd && _codepoints[wordEnd] != ' ') {
                    widthThere += advance(wordEnd++);
                }
                // With a limit of 100, a word of 60, a space of 10 and a word of 40 come to 110,
                // so the line ends at width 60. The `end > begin` test lets an overlong first word
                // through; without it the loop would never advance.
                if (end > begin && widthThere > maxWidth) {
                    break;
                }
                end = wordEnd;
                width = widthThere;
            }
            _lines.push_back(Line{begin, end, width});
            // The spaces at a break belong to no line.
            begin = end;
            while (begin < paragraphEnd && _codepoints[begin] == ' ') {
                ++begin;
            }
        } while (begin < paragraphEnd);
        if (paragraphEnd == count) {
            return;
        }
        // Steps past the '\n'. When that was the last character, the next round adds one empty
        // line and returns.
        paragraph = paragraphEnd + 1;
    }
}

void Text::Reflect(assets::TypeBuilder<Text>& type) {
    type.Base<Graphic>()
        .Field("text", &Text::_text)
        .Field("fontSize", &Text::_fontSize)
        .Field("font", &Text::_font)
        .Field("alignment", &Text::_alignment)
        .Field("lineSpacing", &Text::_lineSpacing)
        .Field("wrap", &Text::_wrap)
        .Field("outlineColor", &Text::_outlineColor)
        .Field("outlineWidth", &Text::_outlineWidth);
}

}  // namespace engine::ui
