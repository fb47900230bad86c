/*
 * Loads TrueType fonts by name and bakes their glyphs into one texture atlas each. Font::Get
 * answers from a cache that is tied to the current resource roots and calls Load when the name is
 * new or the roots have changed. Load reads the file, packs both codepoint ranges with
 * stb_truetype, and turns the result into glyph boxes, line metrics and a texture. Find then looks
 * glyphs up by codepoint.
 */
#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine::ui {

namespace {

namespace fs = std::filesystem;

// The baked codepoint ranges: printable ASCII and the printable Latin-1 supplement.
constexpr int kAsciiFirst = 32;
// 127 - 32 = 95 characters, codes 32 to 126; 127 is a control character.
constexpr int kAsciiCount = 127 - kAsciiFirst;
constexpr int kLatinFirst = 160;
// 256 - 160 = 96 characters, codes 160 to 255.
constexpr int kLatinCount = 256 - kLatinFirst;
// Empty pixels around each glyph in the atlas, so that filtering never bleeds between glyphs.
constexpr int kPadding = 2;

// Must match the ranges that Load packs, since Find relies on it to tell which glyphs were filled
// in. Codes 127 to 159 fall in the gap and give false.
bool Baked(char32_t c) {
    return (c >= kAsciiFirst && c < kAsciiFirst + kAsciiCount) || (c >= kLatinFirst && c < 256);
}

// A loaded font (or null, for one that failed) with the resource roots it was looked up in.
struct Entry {
    std::unique_ptr<Font> font;
    // Both roots are compared on each lookup; a change in either makes the entry stale.
    fs::path builtIn;
    fs::path overlay;
};

struct Cache {
    // The transparent std::less<> lets Get search with a string_view without building a string.
    std::map<std::string, Entry, std::less<>> entries;
    // Fonts of roots that are no longer set: kept, since Texts may still point at them.
    std::vector<std::unique_ptr<Font>> retired;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

// The pointer stays valid after the roots change, because a replaced font is retired, not freed. A
// failed load is cached as null too, so it is logged once and not tried again until the roots
// change.
const Font* Font::Get(std::string_view name) {
    using assets::Resources;
    Cache& cache = TheCache();
    auto it = cache.entries.find(name);
    if (it != cache.entries.end() && it->second.builtIn == Resources::BuiltInRoot() &&
        it->second.overlay == Resources::OverlayRoot()) {
        return it->second.font.get();
    }
    if (it == cache.entries.end()) {
        it = cache.entries.emplace(std::string(name), Entry{}).first;
    } else if (it->second.font) {
        cache.retired.push_back(std::move(it->second.font));
    }
    it->second = Entry{Load("fonts/" + std::string(name)), Resources::BuiltInRoot(),
                       Resources::OverlayRoot()};
    return it->second.font.get();
}

// Codepoints index the glyph table directly, so the range check has to come first; it returns null
// for a character that was not baked.
const Glyph* Font::Find(char32_t codepoint) const {
    return Baked(codepoint) ? &_glyphs[codepoint] : nullptr;
}

std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::string why;
    const fs::path file = assets::Resources::Find(path, ".ttf", &why);
    if (file.empty()) {
        core::Log::Error("Font \"" + path + "\": " + why);
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> data{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    // The font info keeps pointing into the file's bytes, so data has to outlive every use of it
    // below.
    stbtt_fontinfo info;
    if (data.empty() ||
        !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        core::Log::Error("Font \"" + path + "\": " + file.string() + " is not a TrueType font");
        return nullptr;
    }

    // Pack both ranges into the smallest atlas (of a few sizes) that holds them.
    stbtt_packedchar ascii[kAsciiCount];
    stbtt_packedchar latin[kLatinCount];
    const auto range = [](int first, int count, stbtt_packedchar* chars) {
        stbtt_pack_range r{};
        // STBTT_POINT_SIZE makes the size mean the em square and not the height from ascent to
        // descent, matching the em scale used for the line metrics below.
        r.font_size = STBTT_POINT_SIZE(kBakeSize);
        r.first_unicode_codepoint_in_range = first;
        r.num_chars = count;
        r.chardata_for_range = chars;
        return r;
    };
    stbtt_pack_range ranges[2] = {range(kAsciiFirst, kAsciiCount, ascii),
                                  range(kLatinFirst, kLatinCount, latin)};
    int width = 512;
    int height = 512;
    std::vector<unsigned char> coverage;
    // Width and height double in turn: 512 x 512, 1024 x 512, 1024 x 1024 and so on. The last try
    // is 8192 x 4096, after which the width check gives up.
    while (true) {
        // Starts each try from a cleared buffer of the new size, so nothing from a failed packing
        // is left in it.
        coverage.assign(static_cast<std::size_t>(width) * height, 0);
        stbtt_pack_context pack;
        // The stride of 0 means rows without gaps, which the copy into rgba below counts on.
        bool packed = stbtt_PackBegin(&pack, coverage.data(), width, height, 0, kPadding, nullptr);
        packed = packed && stbtt_PackFontRanges(&pack, data.data(), 0, ranges, 2);
        stbtt_PackEnd(&pack);
        if (packed) {
            break;
        }
        if (width > 4096) {
            core::Log::Error("Font \"" + path + "\": the glyphs do not fit in an atlas");
            return nullptr;
        }
        if (width == height) {
            width *= 2;
        } else {
            height *= 2;
        }
    }

    std::unique_ptr<Font> font(new Font());
    const auto take = [&](const stbtt_packedchar* chars, int first, int count) {
        for (int i = 0; i < count; ++i) {
            const stbtt_packedchar& c = chars[i];
            // stb_truetype measures y downwards from the baseline, so the offsets are negated and
            // swapped: yoff = -20 and yoff2 = 4 give a box from -4 up to 20. The first offset pair
            // is therefore the bottom left corner, while the first atlas pair, a fraction of the
            // atlas size, is the top left.
            font->_glyphs[first + i] = Glyph{c.xadvance,
                                             {c.xoff, -c.yoff2},
                                             {c.xoff2, -c.yoff},
                                             {float(c.x0) / width, float(c.y0) / height},
                                             {float(c.x1) / width, float(c.y1) / height}};
        }
    };
    take(ascii, kAsciiFirst, kAsciiCount);
    take(latin, kLatinFirst, kLatinCount);

    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    // The descent is normally negative, so subtracting it adds to the line height: 800, -200 and a
    // gap of 100 make 1100 font units before scaling.
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
    font->_ascent = float(ascent) * scale;
    font->_descent = float(descent) * scale;
    font->_lineHeight = float(ascent - descent + lineGap) * scale;

    // Every pixel is white and only its alpha, the fourth byte, carries the glyph's coverage, so
    // the edges fade out without darkening.
    std::vector<std::uint8_t> rgba(coverage.size() * 4, 255);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        rgba[i * 4 + 3] = coverage[i];
    }
    font->_atlas = std::make_unique<render::Texture>(path, width, height, std::move(rgba));
    return font;
}

}  // namespace engine::ui
