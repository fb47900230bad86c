#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/CommandLine.h"
#include "tests/app/ParseArgs.h"
#include "tests/app/Screenshot.h"
#include "tests/engine/assets/TestComponents.h"
#include "tests/support/TempDir.h"

namespace floerunner {
namespace {

using ::testing::HasSubstr;
using testing::TempDir;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

using testing::ParseArgs;

TEST(CommandLineTest, ReadsEveryOption) {
    TempDir dir;
    const auto script = dir.Write("taps.txt", "10 down 1 2\n");
    const auto parsed = ParseArgs({"--headless", "--frames", "120", "--dt", "0.02", "--seed", "7",
                                   "--data-dir", dir.Path().string(), "--assets-overlay",
                                   dir.Path().string(), "--input", script.string(), "--dump-state",
                                   "out.json", "--trace", "t.jsonl", "--trace-every", "5"});
    ASSERT_TRUE(parsed.options);
    const Options& o = *parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_FLOAT_EQ(o.dt.value_or(0.0f), 0.02f);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.traceEvery, 5);
    EXPECT_EQ(o.dumpState, "out.json");
}

TEST(CommandLineTest, BadArgumentsExitWithTwoAndOneLine) {
    TempDir dir;
    const std::string fifo = (dir.Path() / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.Path().string();
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--frames", "-1"},
        {"--frames", "many"},
        {"--dt", "0"},
        {"--dt", "nan"},
        {"--dt", "-nan"},
        {"--dt", "inf"},
        {"--input", "no-such-script.txt"},
        {"--input", fifo},
        {"--input", folder},
        {"--dump-state", fifo},
        {"--trace", folder},
        {"--screenshot", fifo},
        {"--assets-overlay", "no-such-folder"},
        {"--trace-every", "5"},
        {"--frames", "99999999999"},
        {"--frames", "1.5"},
        {"--trace", "t.jsonl", "--trace-every", "0"},
        {"--trace", "t.jsonl", "--trace-every", "-3"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--seed", "x"},
        {"--size", "10x10"},
        {"--scene", ""},
        {"--scene", "/scenes/Main"},
        {"--scene", "scenes/../Main"},
        {"--scene", "scenes//Main"},
        {"--scene", "scenes\\Main"},
        {"--scene", "scenes/Main.json"},
    };
    for (const auto& args : cases) {
        CaptureStderr();
        const auto parsed = ParseArgs(args);
        const std::string err = GetCapturedStderr();
        EXPECT_FALSE(parsed.options) << args[0] << " " << args.back();
        EXPECT_EQ(parsed.exitCode, 2) << args[0] << " " << args.back();
        EXPECT_THAT(err, HasSubstr("floerunner: ")) << args[0] << " " << args.back();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// A numeric option out of its range says the range in words, on one short line (CLI11's own
// range check printed the largest double in full).
TEST(CommandLineTest, NumericRangesAreSaidInWords) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--frames", "-1"}, "--frames: must be a whole number from 0 to 2147483647, got \"-1\""},
        {{"--frames", "many"},
         "--frames: must be a whole number from 0 to 2147483647, got \"many\""},
        {{"--trace", "t.jsonl", "--trace-every", "0"},
         "--trace-every: must be a whole number from 1 to 2147483647, got \"0\""},
        {{"--seed", "-1"}, "--seed: must be a whole number from 0 to 4294967295, got \"-1\""},
        {{"--dt", "5"}, "--dt: expected a frame time from 0.0001 to 1 seconds, got \"5\""},
        {{"--size", "10x10"}, "--size: expected WIDTHxHEIGHT, each from 16 to 8192, got \"10x10\""},
    };
    for (const Case& c : cases) {
        CaptureStderr();
        const auto parsed = ParseArgs(c.args);
        const std::string err = GetCapturedStderr();
        EXPECT_EQ(parsed.exitCode, 2) << c.message;
        EXPECT_EQ(err, "floerunner: " + std::string(c.message) + "\n");
        EXPECT_LT(err.size(), 100u) << err;
    }
    // The ends of the ranges are taken.
    const auto ends = ParseArgs({"--frames", "2147483647", "--seed", "4294967295", "--trace",
                                 "t.jsonl", "--trace-every", "1"});
    ASSERT_TRUE(ends.options);
    EXPECT_EQ(ends.options->frames, 2147483647);
    EXPECT_EQ(ends.options->seed, 4294967295u);
    EXPECT_EQ(ends.options->traceEvery, 1);
    ASSERT_TRUE(ParseArgs({"--frames", "0"}).options);
}

TEST(CommandLineTest, TheSceneIsAResourcePathAndTheMainOneByDefault) {
    const auto plain = ParseArgs({});
    ASSERT_TRUE(plain.options);
    EXPECT_EQ(plain.options->scene, "scenes/Main");
    const auto map = ParseArgs({"--scene", "scenes/Map"});
    ASSERT_TRUE(map.options);
    EXPECT_EQ(map.options->scene, "scenes/Map");

    CaptureStderr();
    EXPECT_FALSE(ParseArgs({"--scene", "scenes/Map.json"}).options);
    EXPECT_EQ(GetCapturedStderr(),
              "floerunner: --scene: a resource path names no file extension: use "
              "\"scenes/Map\", not \"scenes/Map.json\"\n");
    CaptureStderr();
    EXPECT_FALSE(ParseArgs({"--scene", "../Main"}).options);
    EXPECT_THAT(GetCapturedStderr(),
                HasSubstr("--scene: resource path \"../Main\" leaves its root"));
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::assets::testing::RegisterTestComponents();
        options.headless = true;
        options.frames = 10;
        options.dataDir = (dir.Path() / "data").string();
        options.assetsOverlay = overlay.Path().string();
    }
    int Run() {
        CaptureStderr();
        const int code = App(options).Run();
        err = GetCapturedStderr();
        return code;
    }
    TempDir dir;
    TempDir overlay;
    Options options;
    std::string err;
};

TEST_F(AppTest, RunsTheMainSceneAndDumpsItsState) {
    overlay.Write("scenes/Main.json", R"({"objects": [
      {"name": "Floe", "components": [{"type": "Floe", "_size": "Big"}],
       "children": [{"name": "Child", "components": [
         {"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 3]}]}]}]})");
    options.frames = 120;
    options.dumpState = (dir.Path() / "out.json").string();
    options.trace = (dir.Path() / "trace.jsonl").string();
    options.traceEvery = 50;
    ASSERT_EQ(Run(), 0) << err;

    const auto dump = nlohmann::json::parse(TempDir::Read(options.dumpState));
    EXPECT_EQ(dump["frame"], 120);
    EXPECT_NEAR(dump["time"].get<double>(), 2.0, 1e-4);
    ASSERT_EQ(dump["objects"].size(), 2u);
    EXPECT_EQ(dump["objects"][0]["components"]["Floe"]["_size"], "Big");
    EXPECT_EQ(dump["objects"][1]["path"], "Floe/Child");
    const auto& box = dump["objects"][1]["components"]["BoxCollider"];
    EXPECT_EQ(box["isTrigger"], true);
    EXPECT_EQ(box["size"], nlohmann::json::array({1.0, 2.0, 3.0}));

    std::ifstream trace(options.trace);
    std::vector<int> frames;
    for (std::string line; std::getline(trace, line);) {
        frames.push_back(nlohmann::json::parse(line)["frame"]);
    }
    EXPECT_EQ(frames, (std::vector<int>{50, 100}));
}

TEST_F(AppTest, HeadlessScreenshotDrawsTheLastFrameOffscreen) {
    overlay.Write("scenes/Main.json", R"({"objects": [
      {"name": "Camera", "position": [0, 3, -6], "rotation": [20, 0, 0],
       "components": [{"type": "Camera"}]},
      {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "box"}]}]})");
    options.width = 120;
    options.height = 200;
    options.screenshot = (dir.Path() / "shot.png").string();
    ASSERT_EQ(Run(), 0) << err;
    const std::string png = TempDir::Read(options.screenshot);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    auto bigEndian = [&](std::size_t at) {
        return (std::uint8_t(png[at]) << 24) | (std::uint8_t(png[at + 1]) << 16) |
               (std::uint8_t(png[at + 2]) << 8) | std::uint8_t(png[at + 3]);
    };
    EXPECT_EQ(bigEndian(16), 120u);  // the header chunk's width and height
    EXPECT_EQ(bigEndian(20), 200u);

    options.screenshot = (dir.Path() / "no-such-folder" / "shot.png").string();
    EXPECT_EQ(Run(), 2);
    EXPECT_THAT(err, HasSubstr("shot.png"));
}

TEST_F(AppTest, ScreenshotShowsACanvasWithTextAnImageAndAFadedGroup) {
    // 540x960 draws the 1080x1920 reference at half size. No camera: the background is the
    // clear colour, so the faded panel's blend is plain to see.
    overlay.Write("scenes/Main.json", R"({"objects": [{"name": "Canvas",
      "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Star", "components": [
          {"type": "RectTransform", "anchoredPosition": [-300, 500], "sizeDelta": [200, 200]},
          {"type": "Image", "sprite": "rounded", "color": [1, 0, 0, 1]}]},
        {"name": "Label", "components": [
          {"type": "RectTransform", "sizeDelta": [900, 300]},
          {"type": "Text", "text": "FLOE", "fontSize": 200, "color": [0, 0, 0, 1]}]},
        {"name": "Faded", "components": [
          {"type": "RectTransform", "anchoredPosition": [300, -500], "sizeDelta": [200, 200]},
          {"type": "CanvasGroup", "alpha": 0.3}],
         "children": [{"name": "Panel", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "RawImage", "color": [1, 1, 1, 1]}]}]}]}]})");
    options.frames = 2;
    options.screenshot = (dir.Path() / "ui.png").string();
    ASSERT_EQ(Run(), 0) << err;

    const testing::Screenshot picture(options.screenshot, "FLOERUNNER_UI_TEST_PNG");
    ASSERT_TRUE(picture) << testing::Screenshot::Error();
    ASSERT_EQ(picture.Width(), 540);
    ASSERT_EQ(picture.Height(), 960);
    // (x, y) in pixels from the top-left, as the picture is stored.
    auto at = [&](int x, int y) { return picture.At(x, y); };
    const unsigned char* background = at(5, 5);
    const unsigned char* star = at(120, 230);
    EXPECT_EQ(star[0], 255);
    EXPECT_EQ(star[1], 0);
    const unsigned char* faded = at(420, 730);
    EXPECT_GT(faded[0], background[0]);  // white at 0.3 over the background
    EXPECT_LT(faded[0], 250);
    int dark = 0;
    for (int x = 170; x < 370; ++x) {
        dark += at(x, 480)[0] < 80 ? 1 : 0;  // a row through the middle of the label
    }
    EXPECT_GT(dark, 10) << "the label's black letters cross the middle row";
}

// The game's own main scene, as shipped: what the game manager and the level manager make of it.
class MainSceneTest : public AppTest {
protected:
    nlohmann::json RunAndDump() {
        options.frames = 60;
        options.dumpState = (dir.Path() / "out.json").string();
        EXPECT_EQ(Run(), 0) << err;
        return nlohmann::json::parse(TempDir::Read(options.dumpState));
    }
    static const nlohmann::json* Find(const nlohmann::json& dump, const std::string& component) {
        for (const auto& object : dump["objects"]) {
            if (object["components"].contains(component)) {
                return &object["components"][component];
            }
        }
        return nullptr;
    }
    static std::string Status(const nlohmann::json& dump) {
        const nlohmann::json* manager = Find(dump, "GameManager");
        return manager ? (*manager)["_status"].get<std::string>() : "no manager";
    }
    // The shipped main scene with its complete window shown from the start, out of the
    // interface's hands, so that its next button can be clicked without playing a level first;
    // `edit` changes the scene further.
    void OverlayMainSceneWithNextButton(const std::function<void(nlohmann::json&)>& edit = {}) {
        nlohmann::json interface =
            nlohmann::json::parse(TempDir::Read("assets/MainElements/INTERFACE.json"));
        for (auto& component : interface["components"]) {
            if (component["type"] == "Interface") {
                component["_windows"].erase("Complete");
            }
        }
        for (auto& child : interface["children"]) {
            if (child["name"] == "Complete") {
                child["active"] = true;
            }
        }
        overlay.Write("MainElements/INTERFACE.json", interface.dump());
        nlohmann::json scene = nlohmann::json::parse(TempDir::Read("assets/scenes/Main.json"));
        if (edit) {
            edit(scene);
        }
        overlay.Write("scenes/Main.json", scene.dump());
    }
    // Down and up on the next button in `frame`, then a tap in `tapFrame` (none when negative).
    void ClickNextAt(int frame, int tapFrame = -1) {
        std::string script =
            std::to_string(frame) + " down 270 530\n" + std::to_string(frame) + " up 270 530\n";
        if (tapFrame >= 0) {
            script += std::to_string(tapFrame) + " down 100 100\n" + std::to_string(tapFrame) +
                      " up 100 100\n";
        }
        options.input = dir.Write("clicks.txt", script).string();
    }
    nlohmann::json RunFor(int frames) {
        options.frames = frames;
        options.dumpState = (dir.Path() / "out.json").string();
        EXPECT_EQ(Run(), 0) << err;
        return nlohmann::json::parse(TempDir::Read(options.dumpState));
    }
};

// A click on the next button in frame 10, whose press is a tap too: frame 10 ends changing the
// level, frame 11 waits for a tap, and no run starts.
TEST_F(MainSceneTest, ANextLevelClickTakesAFrameAndItsTapStartsNothing) {
    OverlayMainSceneWithNextButton();
    ClickNextAt(10);
    EXPECT_EQ(Status(RunFor(11)), "ChangingLevel");
    EXPECT_EQ(Status(RunFor(12)), "AwaitStart");
    EXPECT_EQ(Status(RunFor(30)), "AwaitStart");
}

// The next level cannot be made: the level in the scene stays and a later tap plays it.
TEST_F(MainSceneTest, AfterAFailedLevelChangeATapStartsARun) {
    struct Case {
        const char* name;
        const char* settings;
        const char* level0;  // an overlay Levels/Level_0; null: the shipped one
        const char* error;
    };
    const Case cases[] = {
        {"missing", R"({"Level": 16})", nullptr, "\"Levels/Level_16\" is missing"},
        {"out of range", R"({"Level": 0})",
         R"({"name": "Level_0", "components": [{"type": "LevelSettings", "_length": 1e309}]})",
         "Level_0.json: /components/0/_length: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("data/settings.json", c.settings);
        std::filesystem::remove(overlay.Path() / "Levels/Level_0.json");
        if (c.level0) {
            overlay.Write("Levels/Level_0.json", c.level0);
        }
        // A level placed in the scene is played first; seventeen levels, so Level_16 is asked for.
        OverlayMainSceneWithNextButton([](nlohmann::json& scene) {
            scene["objects"].push_back(
                {{"name", "Placed level"}, {"components", {{{"type", "LevelSettings"}}}}});
            for (auto& object : scene["objects"]) {
                if (object["name"] == "LEVEL MANAGER") {
                    object["components"][0]["_levelsCount"] = 17;
                }
            }
        });
        ClickNextAt(10, 13);
        const nlohmann::json dump = RunFor(20);
        EXPECT_EQ(Status(dump), "SessionActive");
        EXPECT_THAT(err, HasSubstr(c.error));
        const nlohmann::json* levels = Find(dump, "LevelManager");
        ASSERT_NE(levels, nullptr);
        EXPECT_EQ((*levels)["_currentLevelObject"]["ref"], "Placed level");
    }
}

// The largest stored level: the label reads one above it, and the run is clean (the asan build
// runs this too).
TEST_F(MainSceneTest, TheLargestStoredLevelIsShownAndPlayed) {
    dir.Write("data/settings.json", R"({"Level": 2147483647})");
    options.input = dir.Write("taps.txt", "30 down 270 480\n31 up 270 480\n").string();
    const nlohmann::json dump = RunFor(60);
    EXPECT_EQ(Status(dump), "SessionActive");
    bool labelled = false;
    for (const auto& object : dump["objects"]) {
        if (object["path"] == "INTERFACE/Start/Level") {
            EXPECT_EQ(object["components"]["Text"]["text"], "LEVEL 2147483648");
            labelled = true;
        }
    }
    EXPECT_TRUE(labelled);
}

// One entry the game does not know costs nothing: the level and the sound switch are read, and
// the entry is still there after the save at quit.
// The gear opens the settings; sound and vibration switched off in one launch are stored at its
// end and shown, and applied, from the start of the next.
TEST_F(MainSceneTest, SettingsChosenInOneLaunchHoldInTheNext) {
    // The gear sits in the top-right corner; its toggles open below it.
    options.input = dir.Write("settings.txt",
                              "1 down 490 50\n2 up 490 50\n"     // the gear
                              "4 down 490 137\n5 up 490 137\n"   // sound
                              "7 down 490 200\n8 up 490 200\n")  // vibration
                        .string();
    RunFor(20);
    const auto saved = nlohmann::json::parse(TempDir::Read(dir.Path() / "data/settings.json"));
    EXPECT_EQ(saved["Sounds"], 0);
    EXPECT_EQ(saved["Vibro"], 0);

    options.input.clear();
    const nlohmann::json dump = RunFor(5);
    const auto icon = [&](const std::string& name) {
        for (const auto& object : dump["objects"]) {
            if (object["name"] == name && object["components"].contains("Image")) {
                return object["components"]["Image"]["overrideSprite"].get<std::string>();
            }
        }
        return std::string("no ") + name;
    };
    EXPECT_EQ(icon("Sound"), "speaker_off");
    EXPECT_EQ(icon("Vibro"), "vibration_off");
}

TEST_F(MainSceneTest, AForeignSettingsEntryKeepsTheProgressAndSurvivesTheSave) {
    dir.Write("data/settings.json", R"({"Level": 2, "Sounds": 0, "note": "x"})");
    const nlohmann::json dump = RunFor(10);
    const nlohmann::json* levels = Find(dump, "LevelManager");
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ((*levels)["CurrentLevelIndex"], 2);
    const auto saved = nlohmann::json::parse(TempDir::Read(dir.Path() / "data/settings.json"));
    EXPECT_EQ(saved["note"], "x");
    EXPECT_EQ(saved["Level"], 2);
    EXPECT_EQ(saved["Sounds"], 0);
    EXPECT_EQ(saved["Vibro"], 1);
    EXPECT_THAT(err, HasSubstr("note"));
}

TEST_F(MainSceneTest, ATapStartsTheRunAndNoTapKeepsWaiting) {
    struct Case {
        const char* script;
        const char* status;
    };
    for (const Case c : {Case{"10 down 270 480\n11 up 270 480\n", "SessionActive"},
                         Case{"10 move 270 480\n", "AwaitStart"}}) {
        options.input = dir.Write("taps.txt", c.script).string();
        const nlohmann::json dump = RunAndDump();
        const nlohmann::json* manager = Find(dump, "GameManager");
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ((*manager)["_status"], c.status) << c.script;
    }
}

// The touch panel lies under the whole play area: a drag by a third of the screen's width to
// the right, after the tap that starts the run, moves the ship a third of the way to the right
// edge (gain 0.5 x 2), and a drag to the left mirrors it.
TEST_F(MainSceneTest, ADragAfterTheStartingTapSteersTheShip) {
    for (const bool right : {true, false}) {
        const std::string end = right ? "450" : "90";
        options.input = dir.Write("drag.txt",
                                  "10 down 270 600\n10 up 270 600\n"
                                  "20 down 270 600\n22 move " +
                                      end + " 600\n24 up " + end + " 600\n")
                            .string();
        const nlohmann::json dump = RunAndDump();
        ASSERT_EQ(Status(dump), "SessionActive");
        const nlohmann::json* player = Find(dump, "PlayerController");
        ASSERT_NE(player, nullptr);
        EXPECT_NEAR((*player)["_newShiftData"]["TargetShift"].get<float>(),
                    right ? 1.0f / 3 : -1.0f / 3, 1e-5f);
        for (const auto& object : dump["objects"]) {
            if (object["name"] == "PLAYER") {
                const float x = object["position"][0].get<float>();
                EXPECT_TRUE(right ? x > 0.5f : x < -0.5f) << x;
            }
        }
    }
}

// Two runs in one process are two apps: each reads its own data folder, makes its own saves'
// helper and writes its own progress back when it quits.
TEST_F(MainSceneTest, TwoRunsInOneProcessKeepTheirOwnProgress) {
    struct Case {
        const char* folder;
        const char* settings;  // null: a fresh install
        int level;
        int sounds;
    };
    const Case cases[] = {{"first", R"({"Level": 2, "Sounds": 0})", 2, 0},
                          {"second", nullptr, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::filesystem::path data = dir.Path() / c.folder;
        std::filesystem::create_directories(data);
        if (c.settings) {
            dir.Write(std::string(c.folder) + "/settings.json", c.settings);
        }
        options.dataDir = data.string();
        const nlohmann::json dump = RunFor(10);
        int helpers = 0;
        for (const auto& object : dump["objects"]) {
            helpers += object["components"].contains("GameStatusHelper") ? 1 : 0;
        }
        EXPECT_EQ(helpers, 1);
        const nlohmann::json* levels = Find(dump, "LevelManager");
        ASSERT_NE(levels, nullptr);
        EXPECT_EQ((*levels)["CurrentLevelIndex"], c.level);
        const auto saved = nlohmann::json::parse(TempDir::Read(data / "settings.json"));
        EXPECT_EQ(saved["Level"], c.level);
        EXPECT_EQ(saved["Sounds"], c.sounds);
    }
}

TEST_F(MainSceneTest, TheStoredLevelPicksTheTemplateWrappedToTheLevelCount) {
    dir.Write("data/settings.json", R"({"Level": 16})");
    const nlohmann::json dump = RunAndDump();
    const nlohmann::json* levels = Find(dump, "LevelManager");
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ((*levels)["_levelsCount"], 15);
    EXPECT_EQ((*levels)["CurrentLevelIndex"], 1);
    EXPECT_EQ((*levels)["_currentLevelObject"]["ref"], "LEVEL MANAGER/Level_1");
}

// The shipped first level has a spot of 10 in the ship's path at z 7: a tap, and 20 s later
// the ship's crowd holds those 10.
TEST_F(MainSceneTest, TheShipTakesTheFirstPickupSpotOfTheShippedLevel) {
    options.dt = 0.25f;
    options.input = dir.Write("tap.txt", "1 down 270 600\n1 up 270 600\n").string();
    const nlohmann::json dump = RunFor(80);
    const nlohmann::json* player = Find(dump, "PlayerController");
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE((*player)["ShippingAnimalsPack"].is_object());
    const std::string pack = (*player)["ShippingAnimalsPack"]["ref"];
    int count = -1;
    for (const auto& object : dump["objects"]) {
        if (object["path"] == pack) {
            count = object["components"]["AnimalsPack"]["_count"];
        }
        if (object["path"] == "LEVEL MANAGER/Level_0/Spot 1") {
            EXPECT_EQ(object["components"]["AnimalsPoint"]["_isActive"], false);
        }
    }
    EXPECT_EQ(count, 10);
}

// A level of 20 at the default speed of 1 ends its run 20 s after the tap, not before.
TEST_F(MainSceneTest, AShortLevelIsFinishedAfterItsLengthInSeconds) {
    overlay.Write("Levels/Level_0.json", R"({"name": "Level_0", "components": [
        {"type": "LevelSettings", "_length": 20, "_finalPlatform": {"ref": "FinalPlatform"}}],
        "children": [{"name": "FinalPlatform", "position": [0, 0, 24]}]})");
    options.dt = 0.25f;
    options.input = dir.Write("tap.txt", "1 down 270 600\n1 up 270 600\n").string();
    struct Case {
        int frames;
        const char* status;
    };
    for (const Case c : {Case{76, "FollowTrack"}, Case{86, "Finished"}}) {
        const nlohmann::json dump = RunFor(c.frames);
        const nlohmann::json* player = Find(dump, "PlayerController");
        ASSERT_NE(player, nullptr);
        EXPECT_EQ((*player)["_status"], c.status) << c.frames << " frames";
    }
}

// The whole loop on a short empty level: the start tap, the finish with nobody on board, the
// count, the fail window after its fade, its retry button, and a new run from the next tap.
TEST_F(MainSceneTest, AFailedLevelIsRetriedFromTheFailWindowsButton) {
    overlay.Write("Levels/Level_0.json", R"({"name": "Level_0", "components": [
        {"type": "LevelSettings", "_length": 5, "_finalPlatform": {"ref": "FinalPlatform"}}],
        "children": [{"name": "FinalPlatform", "position": [0, 0, 9]}]})");
    options.dt = 0.1f;
    // Finish at 5 s, the count's two seconds, the window takes presses a second later.
    const char* script =
        "1 down 270 600\n1 up 270 600\n"
        "95 down 270 530\n96 up 270 530\n"  // retry, in the middle of the fail window
        "100 down 270 600\n100 up 270 600\n";
    options.input = dir.Write("loop.txt", script).string();
    struct Case {
        int frames;
        const char* status;
    };
    for (const Case c :
         {Case{90, "GameResultCounted"}, Case{97, "AwaitStart"}, Case{102, "SessionActive"}}) {
        EXPECT_EQ(Status(RunFor(c.frames)), c.status) << c.frames << " frames";
    }
}

TEST_F(AppTest, BrokenMainSceneExitsWithTwoNamingFileAndPointer) {
    struct Case {
        const char* text;
        const char* pointer;
    };
    for (const Case c : {Case{R"({"objects": [{"name": "A"},, ]})", "/objects/1"},
                         Case{R"({"objects": [{"name": "A", "position": [1e309, 0, 0]}]})",
                              "/objects/0/position/0"},
                         Case{R"({"objects": [{"components": [{"type": "Floe", "_sped": 1}]}]})",
                              "/objects/0/components/0/_sped"}}) {
        overlay.Write("scenes/Main.json", c.text);
        EXPECT_EQ(Run(), 2);
        EXPECT_THAT(err, HasSubstr("Main.json: " + std::string(c.pointer) + ": ")) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// A scene that is not there, or an overlay's scene that is there but not a regular file (a
// folder, a FIFO, a link to nothing), is refused naming it, rather than passed over for the
// built-in one.
TEST_F(AppTest, ASceneThatCannotBeReadExitsWithTwoNamingIt) {
    options.scene = "scenes/Nope";
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(err, "floerunner: scenes/Nope: no resource \"scenes/Nope\"\n");

    options.scene = "scenes/Main";
    const std::filesystem::path main = overlay.Path() / "scenes/Main.json";
    struct Case {
        const char* kind;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a folder", [&] { std::filesystem::create_directories(main); }},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(main.c_str(), 0600), 0); }},
        {"a link to nothing",
         [&] { std::filesystem::create_symlink(overlay.Path() / "gone.json", main); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::filesystem::create_directories(main.parent_path());
        std::filesystem::remove_all(main);
        c.make();
        EXPECT_EQ(Run(), 2);
        EXPECT_EQ(err, "floerunner: scenes/Main: resource \"scenes/Main\" is " +
                           std::string(c.kind) + ", not a regular file: " + main.string() + "\n");
    }
}

// The map's own scene (assets/scenes/Map.json), named on the command line: the map loads the
// level of the saved location; its spots, gates and icebergs are restartable objects, and the
// first to wake makes the game manager, which adopts that level as the one placed in the scene
// (no second level), makes the player and takes the scene's camera rig and interface.
TEST_F(AppTest, TheMapSceneShowsTheInterfacesLevelLabel) {
    for (const int level : {0, 4}) {
        SCOPED_TRACE(level);
        dir.Write("data/settings.json", R"({"Level": )" + std::to_string(level) + "}");
        const std::string dump = (dir.Path() / "map.json").string();
        const auto parsed = ParseArgs({"--headless", "--scene", "scenes/Map", "--frames", "30",
                                       "--data-dir", options.dataDir, "--dump-state", dump});
        ASSERT_TRUE(parsed.options);
        options = *parsed.options;
        ASSERT_EQ(Run(), 0) << err;
        EXPECT_THAT(err, HasSubstr("\"Levels/Level_0\" carries no Level"));

        const auto state = nlohmann::json::parse(TempDir::Read(dump));
        std::string label = "no label";
        std::vector<std::string> levels;
        const nlohmann::json* map = nullptr;
        const nlohmann::json* manager = nullptr;
        for (const auto& object : state["objects"]) {
            const auto& components = object["components"];
            if (object["path"] == "INTERFACE/Start/Level") {
                label = components["Text"]["text"];
            }
            if (components.contains("LevelSettings")) {
                levels.push_back(object["path"]);
            }
            map = components.contains("Map") ? &components["Map"] : map;
            manager = components.contains("GameManager") ? &components["GameManager"] : manager;
        }
        EXPECT_EQ(label, "LEVEL " + std::to_string(level + 1));
        EXPECT_EQ(levels, std::vector<std::string>{"MAP/Level_0"});
        ASSERT_NE(map, nullptr);
        EXPECT_EQ((*map)["_status"], "Start");
        EXPECT_EQ((*map)["_length"], 15);
        EXPECT_EQ((*map)["_levelObject"]["ref"], "MAP/Level_0");
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ((*manager)["_status"], "AwaitStart");
        EXPECT_EQ((*manager)["CurrentLevelSettings"]["ref"], "MAP/Level_0");
        EXPECT_EQ((*manager)["CameraController"]["ref"], "CAMERA");
        EXPECT_EQ((*manager)["PlayerController"]["ref"], "PLAYER");
    }
}

// A run whose progress could not be kept says so in its exit code.
TEST_F(AppTest, ASaveThatFailsEndsTheRunWithOne) {
    std::filesystem::create_directories(dir.Path() /
                                        "data/settings.json");  // even root cannot write it
    EXPECT_EQ(Run(), 1);
    EXPECT_THAT(err, HasSubstr("floerunner: could not save the stored settings to "));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "data/settings.json"));
}

TEST_F(AppTest, BadInputScriptExitsWithTwoNamingTheLine) {
    overlay.Write("scenes/Main.json", R"({"objects": []})");
    options.input = dir.Write("taps.txt", "10 down 5 5\n12 tap 5 5\n").string();
    EXPECT_EQ(Run(), 2);
    EXPECT_THAT(err, HasSubstr("taps.txt:2: "));
}

}  // namespace
}  // namespace floerunner
