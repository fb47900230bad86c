/*
 * Tests the integer settings store against real files in a temporary folder. A store loads its
 * file when constructed, changes values in memory and writes them only on Flush, so the tests
 * usually prepare a file, open a store, change it, flush, and then read the raw text or open a
 * second store. Log captures check the warnings and errors on the way. The cases cover damaged,
 * unreadable and duplicate content, entries that are not integers, failed and concurrent writes,
 * leftover temporary files, and the choice of the default data folder from the environment.
 */
#include "engine/platform/StoredSettings.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::core::LogCapture;
using engine::core::LogLevel;
using engine::platform::StoredSettings;
using floerunner::testing::TempDir;

// Appends to the file name itself: settings.json with .damaged gives settings.json.damaged. The /
// operator would make a path inside settings.json instead.
fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// The names in `folder`, sorted; shows a temporary file left behind.
std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives names in no specified order, so without sorting the comparisons
    // with fixed lists would depend on the file system.
    std::sort(names.begin(), names.end());
    return names;
}

// Root ignores permission bits: a case that relies on them is skipped when `path` can still be
// opened for writing (a folder: a file can still be made in it).
bool PermissionsHold(const fs::path& path) {
    // A folder is probed by creating a new file in it, a file by opening it for reading. If the
    // open fails, the permissions count as holding.
    const bool folder = fs::is_directory(path);
    const fs::path probe = folder ? path / "probe" : path;
    const int fd = ::open(probe.c_str(), folder ? O_WRONLY | O_CREAT | O_EXCL : O_RDONLY, 0644);
    if (fd < 0) {
        return true;
    }
    ::close(fd);
    if (folder) {
        // The probe must go, or it would show up in the folder listings the tests compare.
        fs::remove(probe);
    }
    return false;
}

// GoogleTest builds a new fixture object for each test, so no test sees the settings file of
// another.
class StoredSettingsTest : public ::testing::Test {
protected:
    TempDir _dir;
    // Initialised from _dir, so it has to be declared after it.
    fs::path _file = _dir.Path() / "settings.json";
};

TEST_F(StoredSettingsTest, ValuesSurviveAFlushIntoANewInstance) {
    {
        StoredSettings settings(_file);
        settings.SetInt("Level", 7);
        settings.SetInt("Best", std::numeric_limits<int>::max());
        settings.SetInt("Offset", std::numeric_limits<int>::min());
        // Sets the same key a second time: the later value, 8, is the one that must reach the
        // file.
        settings.SetInt("Level", 8);
        ASSERT_TRUE(settings.Flush());
    }
    StoredSettings reloaded(_file);
    EXPECT_EQ(reloaded.File(), _file);
    EXPECT_EQ(reloaded.GetInt("Level"), 8);
    EXPECT_EQ(reloaded.GetInt("Best"), std::numeric_limits<int>::max());
    EXPECT_EQ(reloaded.GetInt("Offset"), std::numeric_limits<int>::min());

    // Keys were set out of order: the file lists them sorted, one per line.
    const std::string text = TempDir::Read(_file);
    EXPECT_LT(text.find("\"Best\""), text.find("\"Level\""));
    EXPECT_LT(text.find("\"Level\""), text.find("\"Offset\""));
    // Three entries on lines of their own and the line of the opening brace already give four line
    // ends.
    EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 4);
    // Also shows that a successful flush leaves no temporary file beside the settings.
    EXPECT_EQ(FolderNames(_dir.Path()), std::vector<std::string>{"settings.json"});
}

TEST_F(StoredSettingsTest, MissingKeysGiveTheDefaultAndDeletesArePersisted) {
    LogCapture capture;
    StoredSettings settings(_file);
    // The capture was started before the store because loading happens, and would warn, in the
    // constructor.
    EXPECT_TRUE(capture.Lines().empty()) << "a first run with no file is not a problem";
    EXPECT_FALSE(settings.HasKey("Level"));
    EXPECT_EQ(settings.GetInt("Level"), 0);
    EXPECT_EQ(settings.GetInt("Level", -3), -3);

    // A stored zero is a value, not an absence.
    settings.SetInt("Level", 0);
    EXPECT_TRUE(settings.HasKey("Level"));
    EXPECT_EQ(settings.GetInt("Level", -3), 0);

    settings.SetInt("Coins", 5);
    settings.DeleteKey("Level");
    EXPECT_FALSE(settings.HasKey("Level"));
    EXPECT_EQ(settings.GetInt("Level", -3), -3);
    ASSERT_TRUE(settings.Flush());

    // A second store sees only what reached the disk, so this checks the flush and not the first
    // store's memory.
    StoredSettings reloaded(_file);
    EXPECT_FALSE(reloaded.HasKey("Level"));
    EXPECT_EQ(reloaded.GetInt("Coins"), 5);
    reloaded.DeleteAll();
    ASSERT_TRUE(reloaded.Flush());
    EXPECT_FALSE(StoredSettings(_file).HasKey("Coins"));
}

TEST_F(StoredSettingsTest, FlushWritesOnlyWhenSomethingChanged) {
    StoredSettings fresh(_file);
    // Deleting from an empty store changes nothing, so the flush below reports success without
    // creating the file.
    fresh.DeleteKey("Level");
    fresh.DeleteAll();
    EXPECT_TRUE(fresh.Flush());
    EXPECT_FALSE(fs::exists(_file));

    // Not in the writer's layout, so any rewrite shows.
    const std::string handWritten = "{\"Level\":3}";
    _dir.Write("settings.json", handWritten);
    StoredSettings settings(_file);
    // Storing the value that is already there does not count as a change, and neither does
    // deleting a missing key.
    settings.SetInt("Level", 3);
    settings.DeleteKey("Missing");
    EXPECT_TRUE(settings.Flush());
    EXPECT_EQ(TempDir::Read(_file), handWritten);

    settings.SetInt("Level", 4);
    EXPECT_TRUE(settings.Flush());
    EXPECT_NE(TempDir::Read(_file), handWritten);

    // Changes the file behind the store's back. The store still holds 4 but has already flushed
    // it, so the next flush must leave this text alone.
    _dir.Write("settings.json", handWritten);
    EXPECT_TRUE(settings.Flush());
    EXPECT_EQ(TempDir::Read(_file), handWritten) << "a flush with nothing new rewrote the file";
}

// Each breaks the folder `data` (which holds settings.json) after the store has loaded, so that
// a write fails even for root, and then puts it right.
struct FlushFailure {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // Relative to the test's temporary folder; settings.json goes directly inside it.
    const char* folder;
    std::function<bool(const TempDir& dir)> breakIt;  // false: cannot break it for this user
    // Also runs when breakIt reports false, so it must cope with a fault that did not take hold.
    std::function<void(const TempDir& dir)> repair;
};

void PrintTo(const FlushFailure& failure, std::ostream* out) {
    *out << failure.name;
}

// A writer killed mid-write leaves its temporary file; the next store to open removes those of
// processes that are gone, and nothing else.
TEST_F(StoredSettingsTest, OpeningRemovesTheTemporaryFilesOfWritersThatAreGone) {
    // A child that exits at once supplies a process number that has just been in use and is now
    // free. It leaves through _exit so that it does not run the exit handlers and buffer flushes
    // inherited from the test program.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(0);
    }
    // An exited child still occupies its process number until it is waited for, so only after this
    // does the number belong to a process that is gone.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string gone = std::to_string(child);
    const std::string alive = std::to_string(::getpid());
    // Only the first two should be removed. The others differ in one respect each: a living owner,
    // an extra x before the process number, nothing after the dash, another base name, or not
    // being a temporary file at all.
    for (const std::string& name :
         {"settings.json." + gone + "-3.tmp", "settings.json." + gone + "-12.tmp",
          "settings.json." + alive + "-7.tmp", "settings.json.x" + gone + "-1.tmp",
          "settings.json." + gone + "-.tmp", "other.json." + gone + "-1.tmp",
          std::string("settings.json.damaged")}) {
        _dir.Write(name, "left over");
    }
    std::vector<std::string> kept = {"other.json." + gone + "-1.tmp",
                                     "settings.json." + gone + "-.tmp",
                                     "settings.json." + alive + "-7.tmp", "settings.json.damaged",
                                     "settings.json.x" + gone + "-1.tmp"};
    // The order of the names depends on the two process numbers, so it is settled here to match
    // the sorted listing.
    std::sort(kept.begin(), kept.end());
    // Constructing the store does the cleaning; no flush is needed, and no settings.json appears.
    StoredSettings settings(_file);
    EXPECT_EQ(FolderNames(_dir.Path()), kept);
}

// Adds a parameter to the existing fixture; deriving from TestWithParam as well would bring in a
// second Test base.
class FailedFlushTest : public StoredSettingsTest,
                        public ::testing::WithParamInterface<FlushFailure> {};

TEST_P(FailedFlushTest, LogsAnErrorLeavesNoTemporaryFileKeepsTheValueAndRetriesLater) {
    const FlushFailure& failure = GetParam();
    const fs::path folder = _dir.Path() / failure.folder;
    const fs::path file = folder / "settings.json";
    // The store has to load before the fault is made. Otherwise it would meet the broken path at
    // start and the test would be about loading, not saving.
    StoredSettings settings(file);
    settings.SetInt("Level", 9);
    if (!failure.breakIt(_dir)) {
        // Undone before skipping, so that the temporary folder can still be removed.
        failure.repair(_dir);
        GTEST_SKIP() << "permission bits do not stop this user";
    }
    // Taken after the break, so it includes what the break itself created, such as the blocker
    // file.
    const std::vector<std::string> before = FolderNames(_dir.Path());
    {
        LogCapture capture;
        EXPECT_FALSE(settings.Flush());
        EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                     "could not save settings to '" + file.string() + "'"));
    }
    EXPECT_EQ(FolderNames(_dir.Path()), before);
    // In the FolderUnderAFile case the parent is a regular file, and listing the folder would
    // throw.
    if (fs::is_directory(folder)) {
        const std::vector<std::string> names = FolderNames(folder);
        EXPECT_TRUE(std::none_of(names.begin(), names.end(), [](const std::string& name) {
            return name.find(".tmp") != std::string::npos;
        })) << "a temporary file was left behind";
    }
    EXPECT_EQ(settings.GetInt("Level"), 9);

    failure.repair(_dir);
    // Nothing is set again before this flush. It can only write the 9 if the failed one left the
    // change pending.
    EXPECT_TRUE(settings.Flush());
    EXPECT_EQ(StoredSettings(file).GetInt("Level"), 9);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FailedFlushTest,
    ::testing::Values(
        // A folder cannot be created under a regular file.
        FlushFailure{"FolderUnderAFile", "blocker/saves",
                     [](const TempDir& dir) { return !dir.Write("blocker", "a file").empty(); },
                     [](const TempDir& dir) { fs::remove(dir.Path() / "blocker"); }},
        // The temporary file is made, then cannot be renamed onto a folder.
        FlushFailure{
            "SettingsPathBecameAFolder", "data",
            [](const TempDir& dir) { return !dir.Write("data/settings.json/x", "x").empty(); },
            [](const TempDir& dir) { fs::remove_all(dir.Path() / "data" / "settings.json"); }},
        FlushFailure{"ReadOnlyFolder", "data",
                     [](const TempDir& dir) {
                         const fs::path folder = dir.Path() / "data";
                         fs::create_directories(folder);
                         // Without the write bit, names in the folder can still be looked up but
                         // no file can be created there. Root is not held back by this, hence the
                         // probe in the next line.
                         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
                         return PermissionsHold(folder);
                     },
                     [](const TempDir& dir) {
                         fs::permissions(dir.Path() / "data", fs::perms::owner_all);
                     }}),
    [](const ::testing::TestParamInfo<FlushFailure>& info) { return info.param.name; });

struct DamagedCase {
    const char* name;
    std::string bytes;
    // Text that the warning must contain as the reason.
    const char* problem;
};

void PrintTo(const DamagedCase& damaged, std::ostream* out) {
    *out << damaged.name;
}

// Runs the one test below for each kind of damage, on top of the usual temporary folder.
class DamagedSettingsTest : public StoredSettingsTest,
                            public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSettingsTest, IsSetAsideWithAWarningAndDefaultsAreUsed) {
    const DamagedCase& damaged = GetParam();
    _dir.Write("settings.json", damaged.bytes);
    // Must be in place before the store is built, since the damage is found and reported while
    // loading.
    LogCapture capture;
    StoredSettings settings(_file);

    // Nothing is half-loaded from a file that is partly good.
    EXPECT_FALSE(settings.HasKey("Good"));
    EXPECT_FALSE(settings.HasKey("Level"));
    const fs::path aside = WithSuffix(_file, ".damaged");
    EXPECT_FALSE(fs::exists(_file));
    // The bytes set aside must be exactly those that were found, so that the content can still be
    // recovered by hand.
    EXPECT_EQ(TempDir::Read(aside), damaged.bytes);
    // One warning covers the whole event; the next two checks look for the new name and the
    // reason.
    EXPECT_EQ(capture.Count(LogLevel::Warning, _file.string()), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, aside.string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, damaged.problem));
}

// Truncated, TextAfterTheObject and BadUtf8 start with a good entry, which the test expects not to
// be loaded. Array, Number and Null are valid JSON, but a settings file has to hold an object, so
// they count as damage too.
INSTANTIATE_TEST_SUITE_P(
    Contents, DamagedSettingsTest,
    ::testing::Values(DamagedCase{"Garbage", "this is not json", "not valid JSON"},
                      DamagedCase{"Truncated", "{\"Good\": 1, \"Level\": 2", "not valid JSON"},
                      DamagedCase{"TextAfterTheObject", "{\"Good\": 1} {", "not valid JSON"},
                      DamagedCase{"BadUtf8", "{\"Good\": 1, \"Level\": \"\xff\"}", "UTF-8"},
                      DamagedCase{"Empty", "", "empty"},
                      DamagedCase{"Array", "[1,2]", "holds array, not an object"},
                      DamagedCase{"Number", "2", "holds number, not an object"},
                      DamagedCase{"Null", "null", "holds null, not an object"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

// A value the store cannot read as an int but has to carry through a rewrite unchanged.
struct ForeignCase {
    const char* name;
    std::string value;  // JSON text
};

void PrintTo(const ForeignCase& foreign, std::ostream* out) {
    *out << foreign.name;
}

class ForeignEntryTest : public StoredSettingsTest,
                         public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignEntryTest, IsKeptExactlyWhileTheOtherValuesAreRead) {
    // Uses one space after the colon, as the store's writer does, so the same text can be searched
    // for after the rewrite.
    const std::string entry = "\"Odd\": " + GetParam().value;
    const std::string original = "{\"Good\": 1, " + entry + ", \"Level\": 2}";
    _dir.Write("settings.json", original);
    {
        LogCapture capture;
        StoredSettings settings(_file);
        EXPECT_EQ(settings.GetInt("Good"), 1);
        EXPECT_EQ(settings.GetInt("Level"), 2);
        EXPECT_FALSE(settings.HasKey("Odd"));
        EXPECT_EQ(settings.GetInt("Odd", -7), -7);
        // The only complaint is about the odd entry; a file with one is not treated as damaged.
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, _file.string()));
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"Odd\""));
        // Loading alone never touches the file; the rewrite comes with the flush further down.
        EXPECT_EQ(TempDir::Read(_file), original);
        EXPECT_FALSE(fs::exists(WithSuffix(_file, ".damaged")));

        // An unrelated change, needed because a flush with nothing new would not write.
        settings.SetInt("Coins", 3);
        ASSERT_TRUE(settings.Flush());
    }
    // Looks for the original spelling and not an equal value: 1.50 must not come back as 1.5, nor
    // 1E2 as 100.
    EXPECT_NE(TempDir::Read(_file).find(entry), std::string::npos) << TempDir::Read(_file);
    LogCapture capture;
    StoredSettings reloaded(_file);
    EXPECT_EQ(reloaded.GetInt("Good"), 1);
    EXPECT_EQ(reloaded.GetInt("Level"), 2);
    EXPECT_EQ(reloaded.GetInt("Coins"), 3);
    // The entry is still foreign after the rewrite, so the next load warns about it again.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "\"Odd\""), 1);
}

// 2147483648 and -2147483649 lie one step outside the range of a 32-bit int. 2.0 and 1E2 equal
// whole numbers but are not written as integers, so they stay foreign. StringLikeJson and
// NestedArray put quotes, braces and brackets inside strings, where they must not be taken for the
// end of the value.
INSTANTIATE_TEST_SUITE_P(
    Values, ForeignEntryTest,
    ::testing::Values(ForeignCase{"String", "\"x\""},
                      ForeignCase{"StringLikeJson", "\"a\\\"b}, \\\"c\\\": 1\""},
                      ForeignCase{"Fraction", "1.5"}, ForeignCase{"FractionAsWritten", "1.50"},
                      ForeignCase{"WholeFraction", "2.0"}, ForeignCase{"Exponent", "1E2"},
                      ForeignCase{"Boolean", "true"}, ForeignCase{"Null", "null"},
                      ForeignCase{"EmptyArray", "[]"},
                      ForeignCase{"NestedArray", "[1, \"two\", [3.0, {\"]\": null}]]"},
                      ForeignCase{"Object", "{\n  \"a\": {\"b\": []}\n}"},
                      ForeignCase{"FarTooLarge", "99999999999"},
                      ForeignCase{"OneAboveMax", "2147483648"},
                      ForeignCase{"OneBelowMin", "-2147483649"},
                      ForeignCase{"BeyondSixtyFourBits", "123456789012345678901234567890"},
                      ForeignCase{"MorePrecisionThanADouble", "0.10000000000000000000000001"}),
    [](const ::testing::TestParamInfo<ForeignCase>& info) { return info.param.name; });

TEST_F(StoredSettingsTest, OneWarningPerLoadNamesEveryForeignKey) {
    _dir.Write("settings.json", "{\"Mod\": [1], \"Level\": 2, \"Name\": \"Ann\"}");
    LogCapture capture;
    StoredSettings settings(_file);
    ASSERT_EQ(capture.Lines().size(), 1u);
    // Both keys stand in one list in one message, while the integer Level is left out.
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"Mod\", \"Name\""));
    EXPECT_FALSE(capture.Contains(LogLevel::Warning, "\"Level\""));
}

TEST_F(StoredSettingsTest, AnIntegerReplacesAForeignEntryButDeletesLeaveForeignEntriesAlone) {
    _dir.Write("settings.json", "{\"Level\": \"two\", \"Mod\": [1], \"Coins\": 4}");
    {
        LogCapture capture;
        StoredSettings settings(_file);
        // Replaces the text "two"; from here on Level is an ordinary integer, so the second load
        // no longer warns about it.
        settings.SetInt("Level", 3);
        ASSERT_TRUE(settings.Flush());
    }
    {
        LogCapture capture;
        StoredSettings settings(_file);
        EXPECT_EQ(settings.GetInt("Level"), 3);
        EXPECT_FALSE(capture.Contains(LogLevel::Warning, "\"Level\""));
        // Mod is foreign, so neither this nor DeleteAll removes it. Level and Coins do go, which
        // makes the flush write.
        settings.DeleteKey("Mod");
        settings.DeleteAll();
        ASSERT_TRUE(settings.Flush());
    }
    // Pins down the whole layout: four spaces of indentation, the foreign value as it was written,
    // and a line end after the closing brace.
    EXPECT_EQ(TempDir::Read(_file), "{\n    \"Mod\": [1]\n}\n");
}

// An entry the game owns that holds something else is not lost when the game writes its own
// value there: the file as it was read goes aside first, under the first free damaged name,
// once, and the warning names the copy.
TEST_F(StoredSettingsTest, TheFileAsReadIsKeptAsideBeforeAForeignEntryIsFirstReplaced) {
    const std::string original = "{\"Level\": \"two\", \"Mod\": [1], \"Coins\": 4}";
    _dir.Write("settings.json", original);
    // Occupies the first name, so the copy has to go to settings.json.damaged.1.
    _dir.Write("settings.json.damaged", "an earlier one");
    {
        StoredSettings settings(_file);
        // Started after the load, so it holds only what the changes below report.
        LogCapture capture;
        settings.SetInt("Coins", 5);  // an integer replacing an integer keeps nothing
        EXPECT_FALSE(fs::exists(WithSuffix(_file, ".damaged.1")));
        settings.SetInt("Level", 3);
        // The copy exists before any flush: SetInt makes it at the moment the foreign value is
        // replaced.
        EXPECT_EQ(TempDir::Read(WithSuffix(_file, ".damaged.1")), original);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, WithSuffix(_file, ".damaged.1").string()));
        // The warning also quotes the value that is being replaced.
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"Level\" = \"two\""));
        settings.SetInt("Mod", 1);  // once per load
        // The first copy already holds Mod as it was read, so replacing a second foreign entry
        // needs no other copy.
        EXPECT_FALSE(fs::exists(WithSuffix(_file, ".damaged.2")));
        ASSERT_TRUE(settings.Flush());
    }
    EXPECT_EQ(TempDir::Read(WithSuffix(_file, ".damaged")), "an earlier one");
    StoredSettings reloaded(_file);
    EXPECT_EQ(reloaded.GetInt("Level"), 3);
    EXPECT_EQ(reloaded.GetInt("Mod"), 1);
}

struct DuplicateCase {
    const char* name;
    const char* bytes;
    // Empty when the last entry is not an integer: an earlier integer is not used in its place.
    std::optional<int> level;  // what GetInt sees
    const char* dropped;       // named in the warning
    const char* written;       // the one "Level" entry after a write
};

void PrintTo(const DuplicateCase& duplicate, std::ostream* out) {
    *out << duplicate.name;
}

class DuplicateKeyTest : public StoredSettingsTest,
                         public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateKeyTest, TheLastWinsAndTheWarningNamesWhatWasDropped) {
    const DuplicateCase& duplicate = GetParam();
    _dir.Write("settings.json", duplicate.bytes);
    LogCapture capture;
    StoredSettings settings(_file);
    // HasKey is asked first because GetInt alone would return 0 for a missing key, which looks
    // like a stored zero.
    EXPECT_EQ(
        settings.HasKey("Level") ? std::optional<int>(settings.GetInt("Level")) : std::nullopt,
        duplicate.level);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "\"Level\" more than once"), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, duplicate.dropped));

    // Forces a rewrite through another key, so Level is written just as it was loaded.
    settings.SetInt("Coins", 1);
    ASSERT_TRUE(settings.Flush());
    const std::string text = TempDir::Read(_file);
    EXPECT_NE(text.find(duplicate.written), std::string::npos) << text;
    // The first and last occurrence are at the same place, so the key is there exactly once; the
    // check before it rules out that both searches found nothing.
    EXPECT_EQ(text.find("\"Level\""), text.rfind("\"Level\"")) << text;
}

// In ThreeTimes the values 5 and [6] are both reported, in file order, and the last one, 2, wins.
// In ForeignLast the text wins over 5, so the store has no Level to give, yet the text is what
// gets written back.
INSTANTIATE_TEST_SUITE_P(
    Files, DuplicateKeyTest,
    ::testing::Values(DuplicateCase{"Integers", "{\"Level\": 5, \"Level\": 2}", 2, "earlier 5",
                                    "\"Level\": 2"},
                      DuplicateCase{"ThreeTimes", "{\"Level\": 5, \"Level\": [6], \"Level\": 2}", 2,
                                    "earlier 5, [6]", "\"Level\": 2"},
                      DuplicateCase{"ForeignLast", "{\"Level\": 5, \"Level\": \"x\"}", std::nullopt,
                                    "earlier 5", "\"Level\": \"x\""},
                      DuplicateCase{"ForeignFirst", "{\"Level\": \"x\", \"Level\": 5}", 5,
                                    "earlier \"x\"", "\"Level\": 5"}),
    [](const ::testing::TestParamInfo<DuplicateCase>& info) { return info.param.name; });

TEST_F(StoredSettingsTest, RepeatedDamageNeverOverwritesAnEarlierSetAsideFile) {
    // The bytes of each round, none of them valid JSON, with the suffix they should end up under.
    const std::vector<std::pair<std::string, std::string>> rounds = {
        {"first", ".damaged"}, {"second", ".damaged.1"}, {"third", ".damaged.2"}};
    for (const auto& [bytes, suffix] : rounds) {
        // The previous round moved its file away, so this creates settings.json anew.
        _dir.Write("settings.json", bytes);
        LogCapture capture;
        StoredSettings settings(_file);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, WithSuffix(_file, suffix).string()))
            << bytes;
    }
    for (const auto& [bytes, suffix] : rounds) {
        EXPECT_EQ(TempDir::Read(WithSuffix(_file, suffix)), bytes);
    }

    // After three rounds there is no settings.json left, so this store starts empty and may write
    // normally.
    StoredSettings settings(_file);
    settings.SetInt("Level", 1);
    ASSERT_TRUE(settings.Flush());
    EXPECT_EQ(TempDir::Read(WithSuffix(_file, ".damaged")), "first");
}

// Each puts something at the settings path that exists but cannot be read.
struct UnreadableCase {
    const char* name;
    // Makes it at settings.json; false when it cannot be made for this user.
    std::function<bool(const TempDir& dir, const fs::path& file)> make;
    // The wording expected in the warning between the path and the note that the file is left
    // alone.
    const char* reason;
};

void PrintTo(const UnreadableCase& unreadable, std::ostream* out) {
    *out << unreadable.name;
}

class UnreadableSettingsTest : public StoredSettingsTest,
                               public ::testing::WithParamInterface<UnreadableCase> {
protected:
    // Lets the folder be cleaned up and the file be compared.
    void TearDown() override {
        // With an error code a failure does not throw. In the SymlinkLoop case the call follows
        // the link and cannot succeed.
        std::error_code ec;
        fs::permissions(_file, fs::perms::owner_read | fs::perms::owner_write, ec);
    }
};

TEST_P(UnreadableSettingsTest, IsLeftAsItIsAndNeverReplaced) {
    const UnreadableCase& unreadable = GetParam();
    // A false result means the permission bits did not take effect, as for root; the fixture's
    // TearDown then restores them.
    if (!unreadable.make(_dir, _file)) {
        GTEST_SKIP() << "permission bits do not stop this user";
    }
    // Looks at the entry itself without following it, so a looping link is reported as a symlink
    // and not as an error.
    const fs::file_type type = fs::symlink_status(_file).type();
    LogCapture capture;
    StoredSettings settings(_file);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "cannot read settings file '" + _file.string() +
                                                        "': " + unreadable.reason +
                                                        "; using the defaults and leaving it as "
                                                        "it is"))
        << (capture.Lines().empty() ? "" : capture.Lines().front().text);
    EXPECT_FALSE(capture.Contains(LogLevel::Warning, "damaged"));
    // Also checks without following links, so a link moved to that name would be noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(WithSuffix(_file, ".damaged"))));
    EXPECT_FALSE(settings.HasKey("Level"));

    settings.SetInt("Level", 2);
    // The store remembers that it could not read the file and refuses to save, since a write would
    // replace content it has never seen.
    EXPECT_FALSE(settings.Flush());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "could not save settings to '" + _file.string() +
                                                      "': it could not be read at start"));
    EXPECT_EQ(fs::symlink_status(_file).type(), type);
    EXPECT_EQ(FolderNames(_dir.Path()), std::vector<std::string>{"settings.json"});
    // Called early so that the NoPermission file can be read below. GoogleTest calls it again
    // after the test, which does no harm.
    TearDown();
    // Only the NoPermission case puts a regular file there; a folder or a link has no text to
    // compare.
    if (type == fs::file_type::regular) {
        EXPECT_EQ(TempDir::Read(_file), "{\"Level\": 4}");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableSettingsTest,
    ::testing::Values(UnreadableCase{"NoPermission",
                                     [](const TempDir& dir, const fs::path& file) {
                                         dir.Write("settings.json", "{\"Level\": 4}");
                                         // The file stays visible in its folder but cannot be
                                         // opened, which sets this apart from a missing file.
                                         fs::permissions(file, fs::perms::none);
                                         return PermissionsHold(file);
                                     },
                                     "Permission denied"},
                      UnreadableCase{"Folder",
                                     [](const TempDir& dir, const fs::path&) {
                                         return !dir.Write("settings.json/inside", "x").empty();
                                     },
                                     "it is a folder"},
                      UnreadableCase{"SymlinkLoop",
                                     [](const TempDir&, const fs::path& file) {
                                         // The target is the bare name settings.json, which
                                         // resolves in the link's own folder and so leads back to
                                         // the link.
                                         fs::create_symlink(file.filename(), file);
                                         return true;
                                     },
                                     "Too many levels of symbolic links"}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

TEST_F(StoredSettingsTest, ADamagedFileThatCannotBeMovedAsideIsNeverReplaced) {
    // Uses a subfolder so that its write permission can be taken away without touching the
    // temporary folder itself.
    _dir.Write("data/settings.json", "damaged");
    const fs::path folder = _dir.Path() / "data";
    const fs::path file = folder / "settings.json";
    // The file can still be read, so the damage is noticed, but renaming it needs write permission
    // on the folder.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    if (!PermissionsHold(folder)) {
        fs::permissions(folder, fs::perms::owner_all);
        GTEST_SKIP() << "permission bits do not stop this user";
    }
    LogCapture capture;
    StoredSettings settings(file);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "could not move it to"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "leaving it as it is"));
    // Restored before the flush on purpose: a write could now succeed, so the refusal has to come
    // from what the store remembers of its load.
    fs::permissions(folder, fs::perms::owner_all);

    settings.SetInt("Level", 2);
    EXPECT_FALSE(settings.Flush());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "could not be moved aside"));
    EXPECT_EQ(TempDir::Read(file), "damaged");
}

TEST_F(StoredSettingsTest, WritersNeverShareATemporaryFile) {
    // Another run's temporary file, under the name every run once used.
    const fs::path other = _dir.Write("settings.json.tmp", "another run's half-written save");
    const int rounds = 200;
    // Two stores on one file, as two runs on one data folder would be.
    std::vector<int> failures(2, 0);
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 2; ++writer) {
        // The index is captured by value because the loop changes it while the threads are
        // running.
        writers.emplace_back([&, writer] {
            StoredSettings settings(_file);
            for (int round = 1; round <= rounds; ++round) {
                settings.SetInt("Round", round);
                failures[writer] += settings.Flush() ? 0 : 1;
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(failures, std::vector<int>(2, 0));
    // Whichever thread saves last, its final save holds round 200, so the result does not depend
    // on the timing.
    EXPECT_EQ(StoredSettings(_file).GetInt("Round"), rounds);
    EXPECT_EQ(TempDir::Read(other), "another run's half-written save");
    // The foreign settings.json.tmp has no process number in its name and survives the clean-up at
    // opening; the writers' own temporary files are gone.
    EXPECT_EQ(FolderNames(_dir.Path()),
              (std::vector<std::string>{"settings.json", "settings.json.tmp"}));
}

struct FolderCase {
    const char* name;
    // No value means the variable is unset, which is a different case from one set to an empty
    // string.
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    fs::path expected;
};

void PrintTo(const FolderCase& folder, std::ostream* out) {
    *out << folder.name;
}

// The environment belongs to the whole process, so the fixture saves both variables and restores
// them for the tests that follow.
class DefaultDataFolderTest : public ::testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override {
        _savedXdg = Get("XDG_DATA_HOME");
        _savedHome = Get("HOME");
    }
    void TearDown() override {
        Set("XDG_DATA_HOME", _savedXdg);
        Set("HOME", _savedHome);
    }
    static std::optional<std::string> Get(const char* name) {
        const char* value = std::getenv(name);
        // Copied into a string at once, because a later setenv may invalidate the pointer from
        // getenv.
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    // Without a value the variable is removed, so one that was unset before the test is unset
    // again afterwards and not left empty.
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    std::optional<std::string> _savedXdg;
    std::optional<std::string> _savedHome;
};

TEST_P(DefaultDataFolderTest, FollowsTheEnvironment) {
    Set("XDG_DATA_HOME", GetParam().xdgDataHome);
    Set("HOME", GetParam().home);
    // Paths are compared by their text and the folder need not exist, so made-up locations will
    // do.
    EXPECT_EQ(StoredSettings::DefaultDataFolder(), GetParam().expected);
}

// An absolute XDG_DATA_HOME comes first. If it is relative, empty or unset, the folder goes under
// .local/share in HOME, and if HOME is empty or unset too, under the current folder.
INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultDataFolderTest,
    ::testing::Values(
        FolderCase{"XdgAbsolute", "/data/xdg", "/home/p", "/data/xdg/floerunner"},
        FolderCase{"XdgRelative", "xdg", "/home/p", "/home/p/.local/share/floerunner"},
        FolderCase{"XdgEmpty", "", "/home/p", "/home/p/.local/share/floerunner"},
        FolderCase{"XdgUnset", std::nullopt, "/home/p", "/home/p/.local/share/floerunner"},
        FolderCase{"HomeEmpty", std::nullopt, "", "./floerunner-data"},
        FolderCase{"NothingSet", std::nullopt, std::nullopt, "./floerunner-data"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

}  // namespace
