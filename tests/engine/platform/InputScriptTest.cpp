#include "engine/platform/InputScript.h"

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/InputScriptError.h"
#include "tests/support/TempDir.h"

namespace engine::platform {

// Readable failure output for events.
void PrintTo(const InputEvent& event, std::ostream* out) {
    *out << InputScript::Format(event);
}

}  // namespace engine::platform

namespace {

using engine::platform::InputEvent;
using engine::platform::InputScript;
using engine::platform::InputScriptError;
using floerunner::testing::TempDir;
using Kind = InputEvent::Kind;

InputScript ParseText(const std::string& text, const std::string& source = "taps.txt") {
    std::istringstream in(text);
    return InputScript::Parse(in, source);
}

std::string ErrorFrom(const std::function<void()>& action) {
    try {
        action();
    } catch (const InputScriptError& error) {
        return error.what();
    }
    return "<no error>";
}

TEST(InputScriptTest, ParsesEventsPastCommentsBlankLinesAndTabs) {
    const InputScript script = ParseText(
        "# a tap, then a drag\n"
        "\n"
        "0 down 10 20\n"
        "0\tup\t10.5  20.25\n"
        "   \t\n"
        "  # an indented comment\n"
        "3 move -4.75 1e3\r\n"
        "3 key Space\n"
        "7 key Escape");
    const std::vector<InputEvent> expected = {
        {0, Kind::Down, 10.0f, 20.0f, ""},    {0, Kind::Up, 10.5f, 20.25f, ""},
        {3, Kind::Move, -4.75f, 1000.0f, ""}, {3, Kind::Key, 0.0f, 0.0f, "Space"},
        {7, Kind::Key, 0.0f, 0.0f, "Escape"},
    };
    EXPECT_EQ(script.Events(), expected);
}

struct BadScript {
    const char* name;
    const char* text;
    const char* message;
};

void PrintTo(const BadScript& bad, std::ostream* out) {
    *out << bad.name;
}

class BadInputScriptTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadInputScriptTest, NamesTheSourceAndLine) {
    EXPECT_EQ(ErrorFrom([] { ParseText(GetParam().text); }), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadInputScriptTest,
    ::testing::Values(
        BadScript{"UnknownKind", "0 tap 1 2",
                  "taps.txt:1: expected \"down\", \"move\", \"up\" or \"key\", got \"tap\""},
        BadScript{"LineCountIncludesSkippedLines", "# taps\n\n0 down 1 2\n0 tap 1 2",
                  "taps.txt:4: expected \"down\", \"move\", \"up\" or \"key\", got \"tap\""},
        BadScript{"NegativeFrame", "-1 down 1 2", "taps.txt:1: frame -1 is negative"},
        BadScript{"FrameNotANumber", "x down 1 2",
                  "taps.txt:1: expected a frame number, got \"x\""},
        BadScript{"FrameWithJunk", "12a down 1 2",
                  "taps.txt:1: expected a frame number, got \"12a\""},
        BadScript{"FrameTooLarge", "99999999999 down 1 2",
                  "taps.txt:1: frame 99999999999 is too large"},
        BadScript{"FramesGoBackwards", "40 down 1 2\n40 move 1 2\n12 up 1 2",
                  "taps.txt:3: frames go backwards (12 after 40)"},
        BadScript{"MissingKind", "5", "taps.txt:1: missing event kind"},
        BadScript{"MissingX", "5 down", "taps.txt:1: missing X"},
        BadScript{"MissingY", "5 move 3", "taps.txt:1: missing Y"},
        BadScript{"XNotANumber", "5 up left 3",
                  "taps.txt:1: expected a number for X, got \"left\""},
        BadScript{"YNotFinite", "5 up 3 nan", "taps.txt:1: expected a number for Y, got \"nan\""},
        BadScript{"XOutOfRange", "5 down 1e99 3", "taps.txt:1: X 1e99 is out of range"},
        BadScript{"ExtraAfterPointer", "5 down 1 2 3", "taps.txt:1: extra text after the event"},
        BadScript{"TrailingComment", "5 down 1 2 # tap", "taps.txt:1: extra text after the event"},
        BadScript{"MissingKeyName", "5 key", "taps.txt:1: missing key name"},
        BadScript{"ExtraAfterKey", "5 key Space Enter", "taps.txt:1: extra text after the event"}),
    [](const ::testing::TestParamInfo<BadScript>& info) { return info.param.name; });

TEST(InputScriptTest, LoadNamesTheFileInItsErrors) {
    TempDir dir;
    const auto good = dir.Write("good.txt", "3 key R\n");
    EXPECT_EQ(InputScript::Load(good).Events().size(), 1u);

    const auto bad = dir.Write("bad.txt", "0 down 1 2\n0 tap 1 2\n");
    EXPECT_EQ(ErrorFrom([&] { InputScript::Load(bad); }),
              bad.string() + ":2: expected \"down\", \"move\", \"up\" or \"key\", got \"tap\"");

    for (const auto& unreadable : {dir.Path() / "missing.txt", dir.Path()}) {
        const std::string error = ErrorFrom([&] { InputScript::Load(unreadable); });
        EXPECT_EQ(error.rfind(unreadable.string() + ": ", 0), 0u) << error;
    }
}

TEST(InputScriptTest, FormattedEventsParseBackUnchanged) {
    const std::vector<InputEvent> events = {
        {0, Kind::Down, 0.1f, 959.9f, ""},        {0, Kind::Move, -12.5f, 1e-3f, ""},
        {17, Kind::Up, 123456.79f, 3.4e38f, ""},  {17, Kind::Key, 0.0f, 0.0f, "Escape"},
        {2000000000, Kind::Key, 0.0f, 0.0f, "R"},
    };
    std::string recording;
    for (const InputEvent& event : events) {
        const std::string line = InputScript::Format(event);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        recording += line + "\n";
    }
    EXPECT_EQ(ParseText(recording, "recording").Events(), events);
    EXPECT_EQ(InputScript::Format({12, Kind::Down, 40.5f, 300.0f, ""}), "12 down 40.5 300");
}

TEST(InputScriptTest, EventsAtGivesExactlyThatFramesEventsInOrder) {
    const InputScript script = ParseText("2 down 1 1\n5 move 2 2\n5 up 3 3\n5 key A\n9 key B\n");
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {-1, {}},
        {0, {}},
        {2, {"2 down 1 1"}},
        {3, {}},
        {5, {"5 move 2 2", "5 up 3 3", "5 key A"}},
        {9, {"9 key B"}},
        {10, {}},
    };
    for (const auto& [frame, expected] : cases) {
        std::vector<std::string> seen;
        for (const InputEvent& event : script.EventsAt(frame)) {
            seen.push_back(InputScript::Format(event));
        }
        EXPECT_EQ(seen, expected) << "frame " << frame;
    }
    EXPECT_TRUE(InputScript().EventsAt(0).empty());
}

}  // namespace
