#include "engine/platform/StoredSettings.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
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

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

class StoredSettingsTest : public ::testing::Test {
protected:
    TempDir _dir;
    fs::path _file = _dir.Path() / "settings.json";
};

TEST_F(StoredSettingsTest, ValuesSurviveAFlushIntoANewInstance) {
    {
        StoredSettings settings(_file);
        settings.SetInt("Level", 7);
        settings.SetInt("Best", std::numeric_limits<int>::max());
        settings.SetInt("Offset", std::numeric_limits<int>::min());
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
    EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 4);
    EXPECT_FALSE(fs::exists(WithSuffix(_file, ".tmp")));
}

TEST_F(StoredSettingsTest, MissingKeysGiveTheDefaultAndDeletesArePersisted) {
    LogCapture capture;
    StoredSettings settings(_file);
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

    StoredSettings reloaded(_file);
    EXPECT_FALSE(reloaded.HasKey("Level"));
    EXPECT_EQ(reloaded.GetInt("Coins"), 5);
    reloaded.DeleteAll();
    ASSERT_TRUE(reloaded.Flush());
    EXPECT_FALSE(StoredSettings(_file).HasKey("Coins"));
}

TEST_F(StoredSettingsTest, FlushWritesOnlyWhenSomethingChanged) {
    StoredSettings fresh(_file);
    fresh.DeleteKey("Level");
    fresh.DeleteAll();
    EXPECT_TRUE(fresh.Flush());
    EXPECT_FALSE(fs::exists(_file));

    // Not in the writer's layout, so any rewrite shows.
    const std::string handWritten = "{\"Level\":3}";
    _dir.Write("settings.json", handWritten);
    StoredSettings settings(_file);
    settings.SetInt("Level", 3);
    settings.DeleteKey("Missing");
    EXPECT_TRUE(settings.Flush());
    EXPECT_EQ(TempDir::Read(_file), handWritten);

    settings.SetInt("Level", 4);
    EXPECT_TRUE(settings.Flush());
    EXPECT_NE(TempDir::Read(_file), handWritten);

    _dir.Write("settings.json", handWritten);
    EXPECT_TRUE(settings.Flush());
    EXPECT_EQ(TempDir::Read(_file), handWritten) << "a flush with nothing new rewrote the file";
}

TEST_F(StoredSettingsTest, AFailedFlushLogsAnErrorKeepsTheValueAndRetriesLater) {
    // A folder cannot be created under a regular file.
    const fs::path blocker = _dir.Write("blocker", "a regular file");
    const fs::path file = blocker / "saves" / "settings.json";
    StoredSettings settings(file);
    settings.SetInt("Level", 9);
    {
        LogCapture capture;
        EXPECT_FALSE(settings.Flush());
        EXPECT_TRUE(capture.Contains(LogLevel::Error, file.string()));
    }
    EXPECT_EQ(settings.GetInt("Level"), 9);

    fs::remove(blocker);
    EXPECT_TRUE(settings.Flush());
    EXPECT_EQ(StoredSettings(file).GetInt("Level"), 9);
}

struct DamagedCase {
    const char* name;
    std::string bytes;
    const char* problem;
};

void PrintTo(const DamagedCase& damaged, std::ostream* out) {
    *out << damaged.name;
}

class DamagedSettingsTest : public StoredSettingsTest,
                            public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSettingsTest, IsSetAsideWithAWarningAndDefaultsAreUsed) {
    const DamagedCase& damaged = GetParam();
    _dir.Write("settings.json", damaged.bytes);
    LogCapture capture;
    StoredSettings settings(_file);

    // Nothing is half-loaded from a file that is partly good.
    EXPECT_FALSE(settings.HasKey("Good"));
    EXPECT_FALSE(settings.HasKey("Level"));
    const fs::path aside = WithSuffix(_file, ".damaged");
    EXPECT_FALSE(fs::exists(_file));
    EXPECT_EQ(TempDir::Read(aside), damaged.bytes);
    EXPECT_EQ(capture.Count(LogLevel::Warning, _file.string()), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, aside.string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, damaged.problem));
}

INSTANTIATE_TEST_SUITE_P(
    Contents, DamagedSettingsTest,
    ::testing::Values(
        DamagedCase{"Garbage", "this is not json", "not valid JSON"},
        DamagedCase{"Truncated", "{\"Good\": 1, \"Level\": 2", "not valid JSON"},
        DamagedCase{"Empty", "", "empty"}, DamagedCase{"Array", "[1,2]", "not an object"},
        DamagedCase{"String", "{\"Good\": 1, \"Level\": \"x\"}", "\"Level\" is not an integer"},
        DamagedCase{"Fraction", "{\"Level\": 1.5}", "\"Level\" is not an integer"},
        DamagedCase{"Boolean", "{\"Level\": true}", "\"Level\" is not an integer"},
        DamagedCase{"FarTooLarge", "{\"Level\": 99999999999}", "out of range"},
        DamagedCase{"OneAboveMax", "{\"Good\": 1, \"Level\": 2147483648}", "out of range"},
        DamagedCase{"OneBelowMin", "{\"Level\": -2147483649}", "out of range"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

TEST_F(StoredSettingsTest, RepeatedDamageNeverOverwritesAnEarlierSetAsideFile) {
    const std::vector<std::pair<std::string, std::string>> rounds = {
        {"first", ".damaged"}, {"second", ".damaged.1"}, {"third", ".damaged.2"}};
    for (const auto& [bytes, suffix] : rounds) {
        _dir.Write("settings.json", bytes);
        LogCapture capture;
        StoredSettings settings(_file);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, WithSuffix(_file, suffix).string()))
            << bytes;
    }
    for (const auto& [bytes, suffix] : rounds) {
        EXPECT_EQ(TempDir::Read(WithSuffix(_file, suffix)), bytes);
    }

    StoredSettings settings(_file);
    settings.SetInt("Level", 1);
    ASSERT_TRUE(settings.Flush());
    EXPECT_EQ(TempDir::Read(WithSuffix(_file, ".damaged")), "first");
}

TEST_F(StoredSettingsTest, AFileThatCannotBeReadIsSetAsideToo) {
    fs::create_directory(_file);
    LogCapture capture;
    StoredSettings settings(_file);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, WithSuffix(_file, ".damaged").string()));
    EXPECT_TRUE(fs::is_directory(WithSuffix(_file, ".damaged")));

    settings.SetInt("Level", 2);
    EXPECT_TRUE(settings.Flush());
    EXPECT_EQ(StoredSettings(_file).GetInt("Level"), 2);
}

struct FolderCase {
    const char* name;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    fs::path expected;
};

void PrintTo(const FolderCase& folder, std::ostream* out) {
    *out << folder.name;
}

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
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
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
    EXPECT_EQ(StoredSettings::DefaultDataFolder(), GetParam().expected);
}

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
