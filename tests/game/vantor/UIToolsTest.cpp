/*
 * Checks how numbers become short interface text and whether the pointer lies over an interface
 * element. The number tests call the static functions directly and compare exact strings, up to
 * the limits of a 64-bit integer. The pointer tests load a small menu into a headless game
 * session, move the pointer, step one frame and then ask. Two tests change process-wide state, the
 * global locale and the current UiSystem, and put it back before they check their results.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <locale>
#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/ui/UiSystem.h"
#include "game/vantor/UITools.h"
#include "tests/support/GameTest.h"

namespace {

using engine::platform::InputEvent;
using Vantor::UI::Tools::UITools;
using Limits = std::numeric_limits<std::int64_t>;

TEST(UIToolsTest, ShrinkWorkerShortensFromAThousandAndGroupsTheRest) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    // Rounding does not carry a value to the next suffix: 999999 is 999.999K, which gives 1000K
    // and not 1M. Negative values are grouped in full instead of shortened.
    for (const Case& c : {
             Case{0, "0"},
             Case{999, "999"},
             Case{1000, "1K"},
             Case{1005, "1.01K"},  // a half rounds up, whatever its binary fraction
             Case{1050, "1.05K"},
             Case{1234, "1.23K"},
             Case{56789, "56.79K"},
             Case{99999, "100K"},
             Case{100000, "100K"},
             Case{123456, "123.5K"},
             Case{999999, "1000K"},
             Case{1000000, "1M"},
             Case{123456789, "123.5M"},
             Case{999999999, "1000M"},
             Case{1234567890, "1.23B"},
             Case{12345678901, "12.3B"},
             Case{1'000'000'000'000, "1T"},
             Case{15'500'000'000'000, "15.5T"},
             Case{1'000'000'000'000'000, "1Qa"},
             Case{123'450'000'000'000'000, "123.5Qa"},
             Case{999'999'999'999'999'999, "1Qi"},  // reaches 10^18 as a double
             Case{-999, "-999"},
             Case{-5000000, "-5,000,000"},
             Case{Limits::max(), "9.22Qi"},
             Case{Limits::min(), "-9,223,372,036,854,775,808"},
         }) {
        EXPECT_EQ(UITools::ShrinkWorker(c.value), c.text) << c.value;
    }
}

// A numeric format that swaps the separators, as some locales do.
struct SwappedSeparators : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3, not the digit '3': groups of three, so a stream using this facet
    // writes 1234 as 1.234.
    std::string do_grouping() const override { return "\3"; }
};

TEST(UIToolsTest, TheSeparatorsAreTheSameWhateverTheGlobalLocale) {
    // The new locale owns the facet and deletes it with its last copy.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new SwappedSeparators));
    const std::string shortened = UITools::ShrinkWorker(1234);
    const std::string grouped = UITools::ShrinkWorker(-5000000);
    const std::string money = UITools::ToMoneyFormat(56789.0);
    // Restored before the expectations, so that failure messages and later tests do not get the
    // swapped separators.
    std::locale::global(previous);
    EXPECT_EQ(shortened, "1.23K");
    EXPECT_EQ(grouped, "-5,000,000");
    EXPECT_EQ(money, "56.79K");
}

TEST(UIToolsTest, ToMoneyFormatRoundsHalvesToEvenAndSaturates) {
    EXPECT_EQ(UITools::ToMoneyFormat(2.5), "2");
    EXPECT_EQ(UITools::ToMoneyFormat(3.5), "4");
    EXPECT_EQ(UITools::ToMoneyFormat(-2.5), "-2");
    // Rounds to 1235 first, and 1.235 then rounds up to 1.24; cutting to 1234 would give 1.23K.
    EXPECT_EQ(UITools::ToMoneyFormat(1234.6f), "1.24K");
    EXPECT_EQ(UITools::ToMoneyFormat(1500), "1.5K");
    const std::string top = UITools::ShrinkWorker(Limits::max());
    const std::string bottom = UITools::ShrinkWorker(Limits::min());
    EXPECT_EQ(UITools::ToMoneyFormat(1e19), top);
    // This is 2^63, one more than the largest int64, so a plain cast would be undefined.
    EXPECT_EQ(UITools::ToMoneyFormat(9223372036854775808.0), top);
    EXPECT_EQ(UITools::ToMoneyFormat(std::numeric_limits<double>::infinity()), top);
    EXPECT_EQ(UITools::ToMoneyFormat(-1e300), bottom);
    EXPECT_EQ(UITools::ToMoneyFormat(std::numeric_limits<std::uint64_t>::max()), top);
    // Half below 2^63: rounding to even goes up to 2^63, so the range must hold after rounding
    // too.
    EXPECT_EQ(UITools::ToMoneyFormat(9223372036854775807.5L), top);
    EXPECT_EQ(UITools::ToMoneyFormat(std::numeric_limits<double>::quiet_NaN()), "0");
}

// A canvas with a 200-unit (100-pixel) button in the middle of the 540 x 960 screen.
constexpr const char* kMenu = R"({"name": "Menu", "components": [{"type": "Canvas"}],
  "children": [{"name": "Play", "components": [
    {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image", "sprite": "rounded"},
    {"type": "Button"}]}]})";

class PointerOverUiTest : public floerunner::testing::GameTest {
protected:
    // The template has to be in the overlay before LoadTemplate looks for it; the base class has
    // already built the session over that folder.
    PointerOverUiTest() {
        overlay.Write("Test/Menu.json", kMenu);
        engine::assets::Instantiate(scene, engine::assets::Resources::LoadTemplate("Test/Menu"));
    }
    bool OverAt(float x, float y) {
        // The move is only queued here; the frame has to run before the query can see it.
        Press(InputEvent::Kind::Move, x, y);
        Frame();
        return UITools::IsPointerOverUI();
    }
};

TEST_F(PointerOverUiTest, TheButtonIsUnderThePointerOnlyWhereItIs) {
    EXPECT_TRUE(OverAt(270.0f, 480.0f));
    EXPECT_TRUE(OverAt(225.0f, 440.0f));   // near its top-left corner
    EXPECT_FALSE(OverAt(270.0f, 100.0f));  // above it: the pointer is measured from the top
    EXPECT_FALSE(OverAt(10.0f, 10.0f));
}

TEST_F(PointerOverUiTest, WithoutAnInterfaceNothingIsUnderThePointer) {
    // Shows that this point hits the button, so the later false can only come from the missing
    // UiSystem.
    EXPECT_TRUE(OverAt(270.0f, 480.0f));
    engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    engine::ui::UiSystem::SetCurrent(nullptr);
    const bool over = UITools::IsPointerOverUI();
    engine::ui::UiSystem::SetCurrent(ui);
    EXPECT_FALSE(over);
}

}  // namespace
