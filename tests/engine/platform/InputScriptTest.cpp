/*
 * Checks the text format of input scripts in both directions: Parse and Load turn lines into
 * events or throw an InputScriptError that names the source and line, and Format turns an event
 * back into one line. The format has to round-trip, so many tests format an event, parse the
 * result and compare it with the start. Tables of bad lines and of key names drive the
 * parameterized tests. EventsAt, which picks out one frame's events, is checked last.
 */
#include "engine/platform/InputScript.h"

#include <cmath>
#include <functional>
#include <limits>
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

// The default source name is the prefix that the expected error messages below begin with.
InputScript ParseText(const std::string& text, const std::string& source = "taps.txt") {
    std::istringstream in(text);
    return InputScript::Parse(in, source);
}

// Gives the message of the script error that the action throws. A normal return gives a marker
// text, so a missing error shows up as a plain mismatch; exceptions of other types pass through
// and fail the test.
std::string ErrorFrom(const std::function<void()>& action) {
    try {
        action();
    } catch (const InputScriptError& error) {
        return error.what();
    }
    return "<no error>";
}

TEST(InputScriptTest, ParsesEventsPastCommentsBlankLinesAndTabs) {
    // The lines mix tabs, repeated blanks, one CRLF ending and a last line with no ending. The
    // numbers cover the accepted spellings: a missing digit on either side of the point (".5",
    // "7."), and exponents with either case of the letter, so "2E+1" is 20.
    const InputScript script = ParseText(
        "# a tap, then a drag\n"
        "\n"
        "0 down 10 20\n"
        "0\tup\t10.5  20.25\n"
        "   \t\n"
        "  # an indented comment\n"
        "3 move -4.75 1e3\r\n"
        "3 key Space\n"
        "4 move .5 2E+1\n"
        "5 move 7. -0\n"
        "7 key Escape");
    // Fields that a kind does not use stay at their defaults: keys have position 0, 0 and pointer
    // events have an empty name.
    const std::vector<InputEvent> expected = {
        {0, Kind::Down, 10.0f, 20.0f, ""},    {0, Kind::Up, 10.5f, 20.25f, ""},
        {3, Kind::Move, -4.75f, 1000.0f, ""}, {3, Kind::Key, 0.0f, 0.0f, "Space"},
        {4, Kind::Move, 0.5f, 20.0f, ""},     {5, Kind::Move, 7.0f, -0.0f, ""},
        {7, Kind::Key, 0.0f, 0.0f, "Escape"},
    };
    EXPECT_EQ(script.Events(), expected);
}

// One script that must be rejected. The name becomes part of the test's name, text is the whole
// script, and message is the complete error, source and line included.
struct BadScript {
    const char* name;
    const char* text;
    const char* message;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the struct's
// bytes.
void PrintTo(const BadScript& bad, std::ostream* out) {
    *out << bad.name;
}

class BadInputScriptTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadInputScriptTest, NamesTheSourceAndLine) {
    // The lambda needs no capture because GetParam is static. The message is compared by content,
    // since ErrorFrom returns a std::string.
    EXPECT_EQ(ErrorFrom([] { ParseText(GetParam().text); }), GetParam().message);
}

// The line in a message counts comments and blank lines too: a comment, a blank and a good line
// put the bad one at 4. Numbers that a float cannot hold are errors rather than infinity or zero:
// 1e99 is above the largest float, about 3.4e38, and 1e-46 is below the smallest, about 1.4e-45.
// Likewise 99999999999 does not fit a 32-bit int. The lambda at the end supplies the test names,
// so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadInputScriptTest,
    ::testing::Values(
        BadScript{"UnknownKind", "0 tap 1 2",
                  "taps.txt:1: expected \"down\", \"move\", \"up\", \"key\", \"focus\", "
                  "\"pause\" or \"resume\", got \"tap\""},
        BadScript{"LineCountIncludesSkippedLines", "# taps\n\n0 down 1 2\n0 tap 1 2",
                  "taps.txt:4: expected \"down\", \"move\", \"up\", \"key\", \"focus\", "
                  "\"pause\" or \"resume\", got \"tap\""},
        BadScript{"FocusSideways", "0 down 1 2\n3 focus sideways",
                  "taps.txt:2: expected \"lost\" or \"gained\" after \"focus\", got "
                  "\"sideways\""},
        BadScript{"FocusWithoutChange", "3 focus",
                  "taps.txt:1: missing \"lost\" or \"gained\" "
                  "after \"focus\""},
        BadScript{"FocusIsLowercase", "3 focus Lost",
                  "taps.txt:1: expected \"lost\" or \"gained\" after \"focus\", got \"Lost\""},
        BadScript{"ExtraAfterFocus", "3 focus lost now", "taps.txt:1: extra text after the event"},
        BadScript{"ExtraAfterPause", "3 pause 1 2", "taps.txt:1: extra text after the event"},
        BadScript{"ExtraAfterResume", "3 resume\tx", "taps.txt:1: extra text after the event"},
        BadScript{"FocusAsAKindOfItsOwn", "3 lost",
                  "taps.txt:1: expected \"down\", \"move\", "
                  "\"up\", \"key\", \"focus\", \"pause\" or \"resume\", got \"lost\""},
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
        BadScript{"XInfinite", "5 up -inf 3", "taps.txt:1: expected a number for X, got \"-inf\""},
        BadScript{"XHex", "5 up 0x10 3", "taps.txt:1: expected a number for X, got \"0x10\""},
        BadScript{"XWithAPlus", "5 up +4 3", "taps.txt:1: expected a number for X, got \"+4\""},
        BadScript{"YExponentWithoutDigits", "5 up 4 3e",
                  "taps.txt:1: expected a number for Y, got \"3e\""},
        BadScript{"XPointAlone", "5 up . 3", "taps.txt:1: expected a number for X, got \".\""},
        BadScript{"XOutOfRange", "5 down 1e99 3", "taps.txt:1: X 1e99 is out of range"},
        BadScript{"YBelowTheSmallestFloat", "5 down 1 1e-46",
                  "taps.txt:1: Y 1e-46 is out of range"},
        BadScript{"ExtraAfterPointer", "5 down 1 2 3", "taps.txt:1: extra text after the event"},
        BadScript{"TrailingComment", "5 down 1 2 # tap", "taps.txt:1: extra text after the event"},
        BadScript{"MissingKeyName", "5 key", "taps.txt:1: missing key name"},
        BadScript{"ExtraAfterKey", "5 key Space Enter", "taps.txt:1: extra text after the event"},
        BadScript{"ExtraAfterQuotedKey", "5 key \"a b\" c",
                  "taps.txt:1: extra text after the event"},
        BadScript{"TextStuckToQuotedKey", "5 key \"a\"b", "taps.txt:1: extra text after the event"},
        BadScript{"UnclosedQuote", "5 key \"Space",
                  "taps.txt:1: the key name has no closing quote"},
        BadScript{"BackslashAtTheEnd", "5 key \"a\\",
                  "taps.txt:1: the key name has no closing quote"},
        BadScript{"UnknownEscape", "5 key \"\\n\"",
                  "taps.txt:1: bad escape in the key name (\\\\, \\\" or \\x and two hex digits), "
                  "got \"\\n\""},
        BadScript{"ShortHexEscape", "5 key \"\\x4\"",
                  "taps.txt:1: bad escape in the key name (\\\\, \\\" or \\x and two hex digits), "
                  "got \"\\x\""},
        BadScript{"HexEscapeNotHex", "5 key \"\\xG0\"",
                  "taps.txt:1: bad escape in the key name (\\\\, \\\" or \\x and two hex digits), "
                  "got \"\\x\""}),
    [](const ::testing::TestParamInfo<BadScript>& info) { return info.param.name; });

TEST(InputScriptTest, LoadNamesTheFileInItsErrors) {
    TempDir dir;
    const auto good = dir.Write("good.txt", "3 key R\n");
    EXPECT_EQ(InputScript::Load(good).Events().size(), 1u);

    const auto bad = dir.Write("bad.txt", "0 down 1 2\n0 tap 1 2\n");
    // The path takes the place of the source name, and the line number follows it as in Parse.
    EXPECT_EQ(ErrorFrom([&] { InputScript::Load(bad); }),
              bad.string() +
                  ":2: expected \"down\", \"move\", \"up\", \"key\", \"focus\", "
                  "\"pause\" or \"resume\", got \"tap\"");

    // A missing file and a folder both have to raise an error that starts with the path. There is
    // no line number to give, and the rest of the message is left open.
    for (const auto& unreadable : {dir.Path() / "missing.txt", dir.Path()}) {
        const std::string error = ErrorFrom([&] { InputScript::Load(unreadable); });
        EXPECT_EQ(error.rfind(unreadable.string() + ": ", 0), 0u) << error;
    }
}

TEST(InputScriptTest, FormattedEventsParseBackUnchanged) {
    using Limits = std::numeric_limits<float>;
    // The floats are the hard ones for a text round trip: the largest and lowest, the smallest
    // denormal and normal, values with no exact binary form such as 0.1, and negative zero. Frames
    // must not decrease down the list, or Parse would reject the recording.
    const std::vector<InputEvent> events = {
        {0, Kind::Down, 0.1f, 959.9f, ""},
        {0, Kind::Move, -12.5f, 1e-3f, ""},
        {17, Kind::Up, 123456.79f, 3.4e38f, ""},
        {17, Kind::Move, Limits::max(), Limits::lowest(), ""},
        {17, Kind::Move, Limits::denorm_min(), -Limits::min(), ""},
        {17, Kind::Up, -0.0f, 0.0f, ""},
        {17, Kind::Key, 0.0f, 0.0f, "Escape"},
        {17, Kind::FocusLost, 0.0f, 0.0f, ""},
        {18, Kind::Pause, 0.0f, 0.0f, ""},
        {18, Kind::Resume, 0.0f, 0.0f, ""},
        {18, Kind::FocusGained, 0.0f, 0.0f, ""},
        {std::numeric_limits<int>::max(), Kind::Key, 0.0f, 0.0f, "R"},
    };
    std::string recording;
    for (const InputEvent& event : events) {
        const std::string line = InputScript::Format(event);
        // The format is one event per line, so a newline inside the text would split the event in
        // two.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        recording += line + "\n";
    }
    const std::vector<InputEvent> parsed = ParseText(recording, "recording").Events();
    EXPECT_EQ(parsed, events);
    // Has to stop the test on a wrong size, because the next check indexes parsed[5].
    ASSERT_EQ(parsed.size(), events.size());
    // Negative zero equals zero when floats are compared, so only the sign bit can show that the
    // minus was lost.
    EXPECT_TRUE(std::signbit(parsed[5].x)) << "-0 came back as 0";
    // Numbers are written without padding: 300.0f becomes "300", with no point or trailing zeros.
    EXPECT_EQ(InputScript::Format({12, Kind::Down, 40.5f, 300.0f, ""}), "12 down 40.5 300");
}

// The app's own events: focus lost and gained, pause and resume, in file order among the
// pointer's and the keys', with the same blanks and line ends as any line.
TEST(InputScriptTest, ParsesTheAppsOwnEvents) {
    // The blanks vary on purpose: a tab after the frame, spaces before a CRLF, leading spaces, and
    // a tab with spaces between "focus" and its change.
    const InputScript script = ParseText(
        "# the app goes away and comes back\n"
        "2 down 10 20\n"
        "2 focus lost\n"
        "2\tpause  \r\n"
        "  5   resume\n"
        "5 focus\t gained \n"
        "5 up 10 20\n");
    const std::vector<InputEvent> expected = {
        {2, Kind::Down, 10.0f, 20.0f, ""},      {2, Kind::FocusLost, 0.0f, 0.0f, ""},
        {2, Kind::Pause, 0.0f, 0.0f, ""},       {5, Kind::Resume, 0.0f, 0.0f, ""},
        {5, Kind::FocusGained, 0.0f, 0.0f, ""}, {5, Kind::Up, 10.0f, 20.0f, ""},
    };
    EXPECT_EQ(script.Events(), expected);
    // Only the four focus, pause and resume events count as app events; the pointer event here and
    // the key event below do not.
    EXPECT_FALSE(expected[0].IsAppEvent());
    EXPECT_TRUE(expected[1].IsAppEvent());
    EXPECT_TRUE(expected[2].IsAppEvent());
    EXPECT_TRUE(expected[3].IsAppEvent());
    EXPECT_TRUE(expected[4].IsAppEvent());
    EXPECT_FALSE((InputEvent{0, Kind::Key, 0.0f, 0.0f, "A"}).IsAppEvent());

    // Formatting gives the plain spelling with single spaces, whatever blanks the line was read
    // with.
    EXPECT_EQ(InputScript::Format(expected[1]), "2 focus lost");
    EXPECT_EQ(InputScript::Format(expected[2]), "2 pause");
    EXPECT_EQ(InputScript::Format(expected[3]), "5 resume");
    EXPECT_EQ(InputScript::Format(expected[4]), "5 focus gained");
}

// A focus or pause line keeps the frame rule: frames must not go backwards across them.
TEST(InputScriptTest, TheAppsOwnEventsKeepTheFrameOrder) {
    EXPECT_EQ(ErrorFrom([] { ParseText("4 focus lost\n3 focus gained\n"); }),
              "taps.txt:2: frames go backwards (3 after 4)");
    EXPECT_EQ(ErrorFrom([] { ParseText("4 pause\n2 down 1 1\n"); }),
              "taps.txt:2: frames go backwards (2 after 4)");
    // Equal frames are allowed. Of the three events, the two on frame 7 are returned and the
    // resume on frame 8 is not.
    EXPECT_EQ(ParseText("7 focus lost\n7 key A\n8 resume\n").EventsAt(7).size(), 2u);
}

// A key name and the exact line it must be formatted as. The key is a std::string because one case
// contains a zero byte, at which a C string would end.
struct KeyNameCase {
    const char* name;
    std::string key;
    std::string formatted;
};

void PrintTo(const KeyNameCase& key, std::ostream* out) {
    *out << key.name;
}

class KeyNameTest : public ::testing::TestWithParam<KeyNameCase> {};

TEST_P(KeyNameTest, IsFormattedPlainOrQuotedAndReadsBackExactlyWithEitherLineEnding) {
    const InputEvent event{3, Kind::Key, 0.0f, 0.0f, GetParam().key};
    const std::string line = InputScript::Format(event);
    EXPECT_EQ(line, GetParam().formatted);
    // A control character in the name has to be escaped. A raw carriage return at the end of the
    // line could not be told from half of a CRLF ending.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(ParseText(line).Events(), std::vector<InputEvent>{event});
    for (const std::string ending : {"\n", "\r\n"}) {
        // The second event shows where the first line ended: its ending must neither stick to the
        // key name nor swallow the line after it.
        EXPECT_EQ(ParseText(line + ending + "4 key A" + ending).Events(),
                  (std::vector<InputEvent>{event, {4, Kind::Key, 0.0f, 0.0f, "A"}}))
            << "line ending " << ::testing::PrintToString(ending);
    }
}

// A name is written plain where it can be, even a lone backslash or bytes that are not UTF-8. It
// is quoted when it is empty, is a lone "#", contains blanks or control characters, or starts with
// a quote. Inside quotes a quote and a backslash get a backslash in front, and control bytes
// become \x with two uppercase hex digits, so a final carriage return is written \x0D. The
// explicit length 5 in the last case keeps the zero byte, where the literal alone would stop.
INSTANTIATE_TEST_SUITE_P(
    Names, KeyNameTest,
    ::testing::Values(KeyNameCase{"Plain", "Space", "3 key Space"},
                      KeyNameCase{"Backslash", "\\", "3 key \\"},
                      KeyNameCase{"NonAscii", "\xC3\xA9", "3 key \xC3\xA9"},
                      KeyNameCase{"NotUtf8", "\xFF\xFE", "3 key \xFF\xFE"},
                      KeyNameCase{"Empty", "", "3 key \"\""},
                      KeyNameCase{"Hash", "#", "3 key \"#\""},
                      KeyNameCase{"Spaces", " Keypad  1 ", "3 key \" Keypad  1 \""},
                      KeyNameCase{"Quote", "\"", "3 key \"\\\"\""},
                      KeyNameCase{"Quoted", "\"a\\b\"", "3 key \"\\\"a\\\\b\\\"\""},
                      KeyNameCase{"CarriageReturnAtTheEnd", "Return\r", "3 key \"Return\\x0D\""},
                      KeyNameCase{"Controls", std::string("\t\n\x01\x7F\0", 5),
                                  "3 key \"\\x09\\x0A\\x01\\x7F\\x00\""}),
    [](const ::testing::TestParamInfo<KeyNameCase>& info) { return info.param.name; });

TEST(InputScriptTest, KeyNamesOfEarlierRecordingsReadAsTheyWere) {
    // Names that do not follow the quoted form keep their literal reading. A lone quote with
    // nothing but blanks after it is the key itself, while a quote followed by text is an unclosed
    // name and an error. Without an opening quote, escapes mean nothing: \x41 stays four
    // characters and does not become "A".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"3 key \"", "\""},     {"3 key \"  \t", "\""},   {"3 key #", "#"},
        {"3 key a\"b", "a\"b"}, {"3 key \\x41", "\\x41"}, {"3 key \xC3\x9F", "\xC3\x9F"},
    };
    for (const auto& [line, key] : cases) {
        const std::vector<InputEvent> events = ParseText(line).Events();
        // Stops before events[0] is read from an empty list.
        ASSERT_EQ(events.size(), 1u) << line;
        EXPECT_EQ(events[0].key, key) << line;
        // What they read as still goes back to the same event.
        EXPECT_EQ(ParseText(InputScript::Format(events[0])).Events(), events) << line;
    }
}

TEST(InputScriptTest, EventsAtGivesExactlyThatFramesEventsInOrder) {
    const InputScript script = ParseText("2 down 1 1\n5 move 2 2\n5 up 3 3\n5 key A\n9 key B\n");
    // Covers frames before the first event, in a gap between events and after the last one, which
    // all give an empty range, and a frame with three events, which must keep their file order.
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
        // Events are compared as formatted text, so a mismatch prints as readable script lines.
        for (const InputEvent& event : script.EventsAt(frame)) {
            seen.push_back(InputScript::Format(event));
        }
        EXPECT_EQ(seen, expected) << "frame " << frame;
    }
    // A script that was never parsed has no events, and asking it for a frame gives an empty range
    // too.
    EXPECT_TRUE(InputScript().EventsAt(0).empty());
}

}  // namespace
