/*
 * Lays out and draws text, then checks the resulting quads against the metrics and glyph boxes of
 * the baked font rather than against fixed pixel tables. The font cases look at the baked atlas
 * itself. The text cases set up a Text, send its quads into a FrameData and compare positions,
 * texture boxes and colours, often between two draws of the same object. Screen y grows upwards,
 * so a lower line has smaller y values. The screen size and the resource roots are global state,
 * so whatever a test changes there has to be put back for the tests after it.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameData.h"
#include "engine/ui/Font.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/Text.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDir.h"

namespace engine::ui {
namespace {

using floerunner::testing::AllocationCounter;
using floerunner::testing::TempDir;
using render::FrameData;
using render::UiQuad;

// The reference screen, on which font sizes are screen pixels.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Screen::SetSize(1080, 1920); }
    // UiDrawTest expects pixel positions on a 540 x 960 screen, so leaving the reference size
    // behind would break tests run later in the same process.
    void TearDown() override { platform::Screen::SetSize(540, 960); }

    // AddQuads appends to the frame, so each call starts with a new one and the result holds this
    // text's quads alone.
    static std::vector<UiQuad> Draw(const Text& text, const UiRect& rect, float alpha = 1.0f) {
        FrameData frame;
        text.AddQuads(rect, alpha, frame);
        return frame.uiQuads;
    }

    // Minimum corner, then maximum corner: 800 x 400 pixels, centred at (500, 400).
    const UiRect rect{{100.0f, 200.0f}, {900.0f, 600.0f}};
};

// Sum of the atlas alpha inside a glyph's uv box.
int Coverage(const Font& font, const Glyph& glyph) {
    const render::Texture& atlas = font.Atlas();
    // The uv values are fractions of the atlas: 0.25 on an atlas 512 pixels wide would be column
    // 128. The end column and row are left out, so an empty box sums to 0.
    const int x0 = int(glyph.uvMin.x * atlas.Width());
    const int x1 = int(glyph.uvMax.x * atlas.Width());
    const int y0 = int(glyph.uvMin.y * atlas.Height());
    const int y1 = int(glyph.uvMax.y * atlas.Height());
    int sum = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Four bytes a pixel with alpha last. For pixel (3, 2) of an atlas 512 wide the index
            // is (2 * 512 + 3) * 4 + 3 = 4111.
            sum += atlas.Pixels()[(std::size_t(y) * atlas.Width() + x) * 4 + 3];
        }
    }
    return sum;
}

TEST(FontTest, BakesCoverageForLettersAndNoneForSpaces) {
    const Font* font = Font::Get();
    ASSERT_NE(font, nullptr);
    // Equal pointers show both that this is the default name and that asking again gives the same
    // font object.
    EXPECT_EQ(Font::Get("DejaVuSans"), font);
    const Glyph* a = font->Find('A');
    const Glyph* space = font->Find(' ');
    ASSERT_NE(a, nullptr);
    ASSERT_NE(space, nullptr);
    EXPECT_GT(Coverage(*font, *a), 0);
    EXPECT_GT(a->boxMax.y, a->boxMin.y);
    EXPECT_EQ(Coverage(*font, *space), 0);
    // A space has no ink but still needs an advance, or words would run together.
    EXPECT_GT(space->advance, 0.0f);
    EXPECT_GT(font->Ascent(), 0.0f);
    EXPECT_LT(font->Descent(), 0.0f);
    // Descent is negative, so the subtraction adds the parts above and below the baseline; with
    // less line height than that, neighbouring lines could overlap.
    EXPECT_GE(font->LineHeight(), font->Ascent() - font->Descent());
}

TEST(FontTest, HasLatinOneAndBoldButNotOtherScripts) {
    const Font* font = Font::Get();
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->Find(U'é'), nullptr);
    EXPECT_GT(Coverage(*font, *font->Find(U'é')), 0);
    // U+20AC lies beyond Latin-1, which ends at U+00FF, while U+00E9 above lies within it.
    EXPECT_EQ(font->Find(U'€'), nullptr);
    // A newline has no glyph, so the layout has to treat it as a break before it looks up
    // characters.
    EXPECT_EQ(font->Find(U'\n'), nullptr);
    const Font* bold = Font::Get("DejaVuSans-Bold");
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(bold, font);
    EXPECT_GT(bold->Find('m')->advance, font->Find('m')->advance);
}

TEST_F(TextTest, QuadsLieInsideTheRectFromLeftToRight) {
    Text text;
    text.SetText("Hi");
    const std::vector<UiQuad> quads = Draw(text, rect);
    ASSERT_EQ(quads.size(), 2u);
    for (const UiQuad& quad : quads) {
        EXPECT_TRUE(rect.Contains(quad.min) && rect.Contains(quad.max));
        EXPECT_LT(quad.min.x, quad.max.x);
        EXPECT_LT(quad.min.y, quad.max.y);
        EXPECT_EQ(quad.texture, &Font::Get()->Atlas());
    }
    EXPECT_LE(quads[0].max.x, quads[1].min.x);
    // The atlas box of 'H', top-left corner first.
    EXPECT_EQ(quads[0].uvMin, Font::Get()->Find('H')->uvMin);
    // Atlas rows count downwards while screen y grows upwards, so uvMin goes with the top left
    // corner of the quad and not with quad.min.
    EXPECT_LT(quads[0].uvMin.y, quads[0].uvMax.y);
}

TEST_F(TextTest, AlignmentPutsTheBlockAtTheEdgesOrCentreOfTheRect) {
    const float size = 40.0f;
    const float slack = 0.25f * size;  // side bearings, and ascent or descent beyond the glyphs
    for (int i = 0; i < 9; ++i) {
        // The enumerators run row by row from the top left: i % 3 is the column and i / 3 the row.
        // For i = 5 that is column 2, the right edge, and row 1, the middle. A change in their
        // order breaks both switches.
        const auto alignment = static_cast<TextAlignment>(i);
        SCOPED_TRACE(std::string(assets::EnumNames<TextAlignment>::names[i]));
        Text text;
        text.SetText("Hg");
        text.SetFontSize(size);
        text.SetAlignment(alignment);
        const std::vector<UiQuad> quads = Draw(text, rect);
        ASSERT_EQ(quads.size(), 2u);
        // 'H' is always the left quad and 'g' the right one, so one quad settles each x.
        // Vertically 'H' reaches higher and 'g' hangs below the baseline, so both quads count.
        const glm::vec2 low{quads[0].min.x, std::min(quads[0].min.y, quads[1].min.y)};
        const glm::vec2 high{quads[1].max.x, std::max(quads[0].max.y, quads[1].max.y)};
        switch (i % 3) {
            case 0:
                // The pair of checks keeps the block from sticking out of the rect and also within
                // the slack, 10 pixels here, of its edge.
                EXPECT_GE(low.x, rect.min.x);
                EXPECT_NEAR(low.x, rect.min.x, slack);
                break;
            case 1:
                EXPECT_NEAR((low.x + high.x) / 2, rect.Center().x, slack);
                break;
            default:
                EXPECT_LE(high.x, rect.max.x);
                EXPECT_NEAR(high.x, rect.max.x, slack);
        }
        switch (i / 3) {
            // Row 0 is the top, which is max.y because y grows upwards.
            case 0:
                EXPECT_LE(high.y, rect.max.y);
                EXPECT_NEAR(high.y, rect.max.y, slack);
                break;
            case 1:
                EXPECT_NEAR((low.y + high.y) / 2, rect.Center().y, slack);
                break;
            default:
                EXPECT_GE(low.y, rect.min.y);
                EXPECT_NEAR(low.y, rect.min.y, slack);
        }
    }
}

TEST_F(TextTest, NewlineStartsALineBelow) {
    Text text;
    text.SetText("A\nB");
    text.SetAlignment(TextAlignment::UpperLeft);
    const std::vector<UiQuad> quads = Draw(text, rect);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_LT(quads[1].max.y, quads[0].min.y);
    EXPECT_NEAR(quads[1].min.x, quads[0].min.x, 0.1f * text.FontSize());

    text.SetLineSpacing(2.0f);
    const std::vector<UiQuad> spaced = Draw(text, rect);
    // Font metrics are measured at the bake size, so they are scaled by FontSize / kBakeSize.
    // Going from the default spacing to 2 lowers the second line by one more line height, while
    // the upper alignment holds the first line in place.
    const float step = Font::Get()->LineHeight() * text.FontSize() / Font::kBakeSize;
    EXPECT_NEAR(quads[1].min.y - spaced[1].min.y, step, 0.01f);
}

TEST_F(TextTest, WrapBreaksOnSpacesToFitTheWidth) {
    Text measure;
    measure.SetText("one two");
    const float fits = measure.PreferredSize().x;
    measure.SetText("one two three");
    const float whole = measure.PreferredSize().x;
    // Halfway between the two widths, so "one two" fits and the whole text does not, whatever the
    // font's metrics. Widths of 100 and 180 would give 140.
    const UiRect narrow{{0.0f, 0.0f}, {(fits + whole) / 2, 400.0f}};

    Text text;
    text.SetText("one two three");
    text.SetAlignment(TextAlignment::UpperLeft);
    std::vector<UiQuad> quads = Draw(text, narrow);
    // 3 + 3 + 5 letters, as spaces give no quads. Quads 0 to 5 are "one two" and 6 to 10 are
    // "three".
    ASSERT_EQ(quads.size(), 11u);
    for (int i = 1; i < 11; ++i) {
        // None of these letters goes far below the baseline; the 2 pixels allow for round ones
        // that dip slightly under it.
        EXPECT_NEAR(quads[i].min.y, quads[0].min.y, 2.0f) << "unwrapped glyph " << i;
    }
    EXPECT_GT(quads[10].max.x, narrow.max.x);

    text.SetWrap(true);
    quads = Draw(text, narrow);
    ASSERT_EQ(quads.size(), 11u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_GT(quads[i].min.y, quads[6].max.y) << "first line glyph " << i;
        EXPECT_LE(quads[i].max.x, narrow.max.x);
    }
    EXPECT_NEAR(quads[6].min.x, quads[0].min.x, 0.1f * text.FontSize());  // "three" starts left
}

TEST_F(TextTest, SameTextAgainChangesNothingAndAllocatesNothing) {
    Text text;
    text.SetText("Score: 1234567890 fish");
    FrameData frame;
    text.AddQuads(rect, 1.0f, frame);
    const std::vector<UiQuad> first = frame.uiQuads;
    std::array<std::string, 5> again;
    // The copies are made before counting starts, since copying a string may allocate. The first
    // draw above has likewise already grown the frame's vectors.
    again.fill(text.GetText());

    AllocationCounter counter;
    for (std::string& same : again) {
        // Clearing a vector keeps its capacity, so the same number of quads fits again without a
        // new allocation.
        frame.uiQuads.clear();
        frame.uiBatches.clear();
        text.SetText(std::move(same));
        text.AddQuads(rect, 1.0f, frame);
    }
    EXPECT_EQ(counter.Count(), 0u);
    ASSERT_EQ(frame.uiQuads.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(frame.uiQuads[i].min, first[i].min);
        EXPECT_EQ(frame.uiQuads[i].max, first[i].max);
    }
    EXPECT_EQ(frame.uiBatches.size(), 1u);  // one atlas, one batch
}

TEST_F(TextTest, ChangesOfTextOrRectAreLaidOutAgain) {
    Text text;
    text.SetText("Hi");
    const std::vector<UiQuad> before = Draw(text, rect);
    // The same size 10 pixels further right: a layout kept for the text and the size alone would
    // draw at the old place.
    const UiRect moved{rect.min + glm::vec2(10, 0), rect.max + glm::vec2(10, 0)};
    const std::vector<UiQuad> after = Draw(text, moved);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_FLOAT_EQ(after[0].min.x, before[0].min.x + 10);
    text.SetText("Hi!");
    EXPECT_EQ(Draw(text, moved).size(), 3u);
}

TEST_F(TextTest, UnknownCharactersDrawAsQuestionMarks) {
    Text text;
    // The euro sign is three bytes of valid UTF-8 without a glyph, and 0xFF can never occur in
    // UTF-8. Each gives one question mark, not one for every byte.
    text.SetText("€\xff");
    const std::vector<UiQuad> quads = Draw(text, rect);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].uvMin, Font::Get()->Find('?')->uvMin);
    EXPECT_EQ(quads[1].uvMin, Font::Get()->Find('?')->uvMin);
}

TEST_F(TextTest, FontSizeIsReferencePixelsScaledToTheScreen) {
    Text text;
    text.SetText("Hello");
    const glm::vec2 reference = text.PreferredSize();
    EXPECT_GT(reference.x, 0.0f);
    EXPECT_GT(reference.y, text.FontSize());

    platform::Screen::SetSize(540, 960);
    EXPECT_FLOAT_EQ(Text::ScreenScale(), 0.5f);
    EXPECT_FLOAT_EQ(text.PreferredSize().x, reference.x / 2);
    // 72 at scale 0.5 is 36 screen pixels, the same as the default size at scale 1, so the
    // reference measurements come back.
    text.SetFontSize(72.0f);
    EXPECT_FLOAT_EQ(text.PreferredSize().x, reference.x);
    EXPECT_FLOAT_EQ(text.PreferredSize().y, reference.y);
}

TEST_F(TextTest, QuadsCarryColourTimesAlpha) {
    Text text;
    text.SetText("Ok");
    text.SetColor({0.2f, 0.4f, 0.6f, 0.8f});
    for (const UiQuad& quad : Draw(text, rect, 0.5f)) {
        // Only alpha is multiplied, 0.8 * 0.5 = 0.4; the colour is not premultiplied. Halving a
        // float is exact, so plain equality works.
        EXPECT_EQ(quad.color, glm::vec4(0.2f, 0.4f, 0.6f, 0.4f));
    }
}

// The outline goes under the glyphs, in its own colour faded with the text, a diagonal step of its
// width (in reference pixels, here screen pixels) each way; without one only the glyphs are drawn.
TEST_F(TextTest, OutlineDrawsFourShiftedCopiesUnderTheGlyphsAndFadesWithTheText) {
    Text text;
    text.SetText("Ok");
    text.SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    const std::vector<UiQuad> plain = Draw(text, rect);
    ASSERT_EQ(plain.size(), 2u);

    text.SetOutlineColor({0.0f, 0.1f, 0.2f, 0.8f});
    text.SetOutlineWidth(3.0f);
    const std::vector<UiQuad> outlined = Draw(text, rect, 0.5f);
    // Four outline copies and the glyphs, 5 * 2 = 10 quads. Later quads cover earlier ones, so the
    // glyphs have to come last.
    ASSERT_EQ(outlined.size(), 5 * plain.size());
    const std::array<glm::vec2, 4> offsets{glm::vec2(-3.0f, -3.0f), glm::vec2(3.0f, -3.0f),
                                           glm::vec2(-3.0f, 3.0f), glm::vec2(3.0f, 3.0f)};
    for (std::size_t copy = 0; copy < 4; ++copy) {
        for (std::size_t i = 0; i < plain.size(); ++i) {
            // The copies follow one another whole, in the order of the offsets: copy 2, glyph 1 is
            // quad 2 * 2 + 1 = 5.
            const UiQuad& quad = outlined[copy * plain.size() + i];
            EXPECT_EQ(quad.min, plain[i].min + offsets[copy]) << copy << " " << i;
            EXPECT_EQ(quad.max, plain[i].max + offsets[copy]) << copy << " " << i;
            EXPECT_EQ(quad.uvMin, plain[i].uvMin);
            // Outline alpha times text alpha times draw alpha: 0.8 * 0.5 * 0.5 = 0.2.
            EXPECT_FLOAT_EQ(quad.color.a, 0.8f * 0.5f * 0.5f);
            EXPECT_EQ(glm::vec3(quad.color), glm::vec3(0.0f, 0.1f, 0.2f));
        }
    }
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const UiQuad& quad = outlined[4 * plain.size() + i];
        EXPECT_EQ(quad.min, plain[i].min);
        EXPECT_EQ(quad.color, glm::vec4(1.0f, 1.0f, 1.0f, 0.25f));
    }

    // A text faded out takes its outline with it.
    text.SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    EXPECT_TRUE(Draw(text, rect).empty());
}

TEST_F(TextTest, MissingFontLogsItsResourceAndDrawsNothing) {
    TempDir empty;
    // A font that an earlier test loaded must not survive the change of roots, or the text would
    // still draw.
    assets::Resources::SetRoots(empty.Path());
    core::LogCapture log;
    Text text;
    text.SetText("Hi");
    EXPECT_TRUE(Draw(text, rect).empty());
    EXPECT_EQ(text.PreferredSize(), glm::vec2(0.0f));
    // Drawing and measuring both needed the font, yet the error may be logged only once.
    EXPECT_EQ(log.Count(core::LogLevel::Error, "fonts/DejaVuSans"), 1);
    // Only EXPECTs stand above, which do not leave the test, so the roots are put back even after
    // a failure. The draw below then shows that a missing font is not remembered for good.
    assets::Resources::SetRoots("assets");
    text.SetText("Hi!");
    EXPECT_EQ(Draw(text, rect).size(), 3u);
}

TEST(TextRegistrationTest, RegistersTextWithItsFields) {
    RegisterUiComponents();
    const assets::ComponentType* type = assets::ComponentRegistry::Global().Find("Text");
    ASSERT_NE(type, nullptr);
    const auto text = type->Create();
    ASSERT_NE(dynamic_cast<Text*>(text.get()), nullptr);
    for (const char* field : {"color", "text", "fontSize", "font", "lineSpacing", "wrap",
                              "outlineColor", "outlineWidth"}) {
        EXPECT_NE(type->FindField(field), nullptr) << field;
    }
    // The field is written as the enumerator's name, not its number, and a new Text starts out
    // centred.
    EXPECT_EQ(type->FindField("alignment")->Write(*text), "MiddleCenter");
}

}  // namespace
}  // namespace engine::ui
