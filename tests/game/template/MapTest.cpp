#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/platform/InputEvent.h"
#include "engine/ui/Text.h"
#include "game/flow/GameScreen.h"
#include "game/flow/Singleton.h"
#include "game/template/Level.h"
#include "game/template/Map.h"
#include "game/ui/Interface.h"
#include "game/vantor/Saves.h"
#include "tests/support/GameTest.h"

namespace {

using engine::assets::Resources;
using engine::core::GameObject;
using engine::core::LogCapture;
using engine::core::LogLevel;
using engine::core::Ref;
using Kind = engine::platform::InputEvent::Kind;
using Status = Map::GameStatus;
using Vantor::Saves::Saves;

constexpr const char* kNoSettings = "you cannot start new level without settings component";

// What a map raised, in order.
struct StatusLog {
    std::vector<Status> seen;
    void Record(Status status) { seen.push_back(status); }
};

class MapTest : public floerunner::testing::GameTest {
protected:
    // Level templates "Levels/Level_0" .. "Levels/Level_{count - 1}", each placed off the origin
    // and turned in its template, with a Level and (unless `settings` is false) LevelSettings.
    void WriteLevels(int count, bool settings = true) {
        for (int i = 0; i < count; ++i) {
            WriteLevel("Level_" + std::to_string(i), settings);
        }
    }
    void WriteLevel(const std::string& name, bool settings = true, bool level = true) {
        nlohmann::json components = nlohmann::json::array();
        if (level) {
            components.push_back({{"type", "Level"}});
        }
        if (settings) {
            components.push_back({{"type", "LevelSettings"}, {"_length", 40}});
        }
        const nlohmann::json root = {{"name", name},
                                     {"position", {5, 1, 2}},
                                     {"rotation", {0, 45, 0}},
                                     {"components", components},
                                     {"children", {{{"name", "Spot"}}}}};
        overlay.Write("Levels/" + name + ".json", root.dump());
    }
    // A map from a template, so that its scene fields are set before it wakes; `extra` adds to
    // the root object (a placement, children).
    Map& MakeMap(bool isTest = false, nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json root = {{"name", "MAP"},
                               {"components", {{{"type", "Map"}, {"_isTest", isTest}}}}};
        root.update(extra);
        const std::string path = "Test/Map_" + std::to_string(++_maps);
        overlay.Write(path + ".json", root.dump());
        return *engine::assets::Instantiate(scene, Resources::LoadTemplate(path))
                    .GetComponent<Map>();
    }
    // The interface root with only its level label, as the game's interface template has it.
    Interface& MakeInterface() {
        overlay.Write("Test/UI.json", R"({"name": "UI",
          "components": [{"type": "Interface", "_levelLabel": {"ref": "Label"}}],
          "children": [{"name": "Label", "components": [{"type": "Text", "text": "LEVEL ?"}]}]})");
        return *engine::assets::Instantiate(scene, Resources::LoadTemplate("Test/UI"))
                    .GetComponent<Interface>();
    }
    std::string Label() const {
        const GameObject* label = scene.Find("Label");
        return label ? label->GetComponent<engine::ui::Text>()->GetText() : "no label";
    }
    // Live (not yet destroyed, nor asked to be) children of the map.
    static int LevelsUnder(const Map& map) {
        int n = 0;
        for (const engine::core::Transform* child : map.GetTransform().Children()) {
            n += child->GetGameObject().IsDestroyPending() ? 0 : 1;
        }
        return n;
    }
    void Tap() {
        Press(Kind::Down, 270, 480);
        Frame();
        Press(Kind::Up, 270, 480);
        Frame();
    }
    std::string CurrentLevelName(const Map& map) const {
        return map.CurrentLevel() ? map.CurrentLevel()->GetGameObject().Name() : "none";
    }

    int _maps = 0;
};

TEST_F(MapTest, LoadsTheLevelOfTheSavedLocationUnderItselfAtItsLocalOrigin) {
    WriteLevels(3);
    Saves::SetLocation(1);
    Map& map = MakeMap(false, {{"position", {10, 0, -3}}, {"rotation", {0, 90, 0}}});

    ASSERT_NE(map.CurrentLevel(), nullptr);
    const GameObject& level = map.CurrentLevel()->GetGameObject();
    EXPECT_EQ(level.Name(), "Level_1");
    EXPECT_EQ(Map::LevelPath(1), "Levels/Level_1");
    EXPECT_EQ(level.GetTransform().Parent(), &map.GetTransform());
    // The template's own placement (5, 1, 2), turned 45 degrees, is replaced by the origin.
    EXPECT_EQ(level.GetTransform().LocalPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(level.GetTransform().LocalEulerAngles(), glm::vec3(0, 0, 0));
    EXPECT_NEAR(glm::distance(level.GetTransform().Position(), glm::vec3(10, 0, -3)), 0.0f, 1e-5f);
    // Counted first: the location is in range, and kept.
    EXPECT_EQ(map.Length(), 3);
    EXPECT_EQ(Saves::Location(), 1);
    EXPECT_EQ(LevelsUnder(map), 1);
    EXPECT_EQ(map.Status(), Status::Start);
    EXPECT_EQ(Map::Instance(scene), &map);
    EXPECT_EQ(Level::Instance(scene), map.CurrentLevel());
}

TEST_F(MapTest, ATestMapKeepsTheLevelPlacedUnderItAndLoadsNothing) {
    WriteLevels(3);
    Saves::SetLocation(7);  // out of range, and left so
    LogCapture log;
    Map& map = MakeMap(
        true,
        {{"children",
          {{{"name", "Placed"},
            {"children", {{{"name", "Handmade"}, {"components", {{{"type", "Level"}}}}}}}}}}});

    ASSERT_NE(map.CurrentLevel(), nullptr);
    EXPECT_EQ(map.CurrentLevel()->GetGameObject().Path(), "MAP/Placed/Handmade");
    Frame();
    EXPECT_EQ(LevelsUnder(map), 1);
    EXPECT_EQ(scene.Find("Level_0"), nullptr);
    EXPECT_EQ(map.Length(), -1);
    EXPECT_EQ(Saves::Location(), 7);
    EXPECT_TRUE(log.Lines().empty());
}

// Locations outside [0, 3) are replaced by a random valid one; the saved progress keeps it.
TEST_F(MapTest, AnOutOfRangeLocationIsReplacedByARandomValidOneAndStaysSaved) {
    WriteLevels(3);
    std::vector<int> chosen;
    for (const int saved : {3, 3, 3, 3, 12, -1}) {
        SCOPED_TRACE(saved);
        Saves::SetLocation(saved);
        Map& map = MakeMap();
        const int location = Saves::Location();
        EXPECT_GE(location, 0);
        EXPECT_LT(location, 3);
        EXPECT_EQ(CurrentLevelName(map), "Level_" + std::to_string(location));
        chosen.push_back(location);
        scene.Destroy(map.GetGameObject());
        Frame();
    }
    // The last one reaches the stored settings when the session closes.
    ASSERT_TRUE(session.Close());
    const auto saved =
        nlohmann::json::parse(floerunner::testing::TempDir::Read(session.SettingsFile()));
    EXPECT_EQ(saved["Location"], chosen.back());
}

TEST_F(MapTest, NextCountsTheTemplatesFirstAndKeepsTheLocation) {
    WriteLevels(3);
    // A test map counts nothing when it wakes; Next counts, then keeps its placed level.
    Map& test = MakeMap(true);
    EXPECT_EQ(test.Length(), -1);
    test.Next();
    EXPECT_EQ(test.Length(), 3);
    EXPECT_EQ(LevelsUnder(test), 0);
    scene.Destroy(test.GetGameObject());
    Frame();

    Saves::SetLocation(2);
    Map& map = MakeMap();
    Ref<GameObject> first = map.CurrentLevel()->GetGameObject();
    map.Next();
    // The level of the same location again, a new copy; the old one goes at the end of the frame.
    EXPECT_EQ(Saves::Location(), 2);
    ASSERT_NE(map.CurrentLevel(), nullptr);
    EXPECT_NE(&map.CurrentLevel()->GetGameObject(), first.Get());
    EXPECT_EQ(CurrentLevelName(map), "Level_2");
    EXPECT_TRUE(first && first->IsDestroyPending());
    Frame();
    EXPECT_FALSE(first);
    EXPECT_EQ(map.GetTransform().ChildCount(), 1);

    // A location that has gone out of range is replaced on the next load.
    Saves::SetLocation(3);
    map.Next();
    EXPECT_LT(Saves::Location(), 3);
    EXPECT_EQ(CurrentLevelName(map), "Level_" + std::to_string(Saves::Location()));
}

// A copy whose template carries no Level (the game's own levels) is still replaced by the next.
TEST_F(MapTest, ALevelWithoutALevelComponentIsReplacedToo) {
    WriteLevel("Level_0", true, false);
    LogCapture log;
    Map& map = MakeMap();
    EXPECT_EQ(map.CurrentLevel(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Levels/Level_0\" carries no Level"));
    map.Next();
    Frame();
    EXPECT_EQ(map.GetTransform().ChildCount(), 1);
}

TEST_F(MapTest, WithoutTemplatesOrWithoutTheLocationsOneTheLevelInTheSceneStays) {
    Saves::SetLocation(1);
    {
        LogCapture log;
        Map& map = MakeMap(
            false, {{"children", {{{"name", "Old"}, {"components", {{{"type", "Level"}}}}}}}});
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "no level templates in the resource folder \"Levels\""));
        EXPECT_EQ(map.Length(), 0);
        EXPECT_EQ(Saves::Location(), 1);
        map.Next();  // counted already: the error again, nothing else
        EXPECT_EQ(log.Count(LogLevel::Error, "\"Levels\""), 2);
        Frame();
        EXPECT_EQ(CurrentLevelName(map), "Old");
        EXPECT_EQ(LevelsUnder(map), 1);
        scene.Destroy(map.GetGameObject());
        Frame();
    }
    // Two templates, but neither is "Levels/Level_1".
    WriteLevel("Level_0");
    WriteLevel("Bonus");
    LogCapture log;
    Map& map =
        MakeMap(false, {{"children", {{{"name", "Old"}, {"components", {{{"type", "Level"}}}}}}}});
    EXPECT_EQ(map.Length(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Levels/Level_1\" cannot be loaded"));
    Frame();
    EXPECT_EQ(CurrentLevelName(map), "Old");
    EXPECT_EQ(LevelsUnder(map), 1);
}

// The level's routine: Start and the label when it starts, then Game at the first tap.
TEST_F(MapTest, TheLevelStartsRefreshesTheLabelWaitsForATapAndThenPlays) {
    WriteLevels(1);
    Interface& ui = MakeInterface();
    Saves::SetLevel(4);
    Map& map = MakeMap();
    EXPECT_EQ(SingleInstance<FloeRunner::GameScreen>::Get(scene), &ui);
    StatusLog statuses;
    map.OnStatusChange().Add(&statuses, &StatusLog::Record);
    map.SetStatus(Status::Complete);  // so that the level's Start is seen
    EXPECT_EQ(Label(), "LEVEL ?");

    Frame();  // the level starts
    EXPECT_EQ(map.Status(), Status::Start);
    EXPECT_EQ(Label(), "LEVEL 5");
    for (int i = 0; i < 10; ++i) {
        Press(Kind::Move, 100, 100 + i);
        Frame();
    }
    EXPECT_EQ(map.Status(), Status::Start);
    Tap();
    EXPECT_EQ(map.Status(), Status::Game);
    Tap();  // the routine is over
    EXPECT_EQ(statuses.seen, (std::vector<Status>{Status::Complete, Status::Start, Status::Game}));
}

TEST_F(MapTest, WithoutLevelSettingsTheFirstTapLogsOnceAndTheStatusStaysStart) {
    WriteLevels(1, false);
    LogCapture log;
    Map& map = MakeMap();
    StatusLog statuses;
    map.OnStatusChange().Add(&statuses, &StatusLog::Record);
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_EQ(log.Count(LogLevel::Error, kNoSettings), 0);
    Tap();
    EXPECT_EQ(log.Count(LogLevel::Error, kNoSettings), 1);
    Tap();
    Tap();
    EXPECT_EQ(log.Count(LogLevel::Error, kNoSettings), 1);
    EXPECT_EQ(map.Status(), Status::Start);
    EXPECT_EQ(statuses.seen, (std::vector<Status>{Status::Start}));
    // Begin itself says the same.
    map.CurrentLevel()->Begin();
    EXPECT_EQ(log.Count(LogLevel::Error, kNoSettings), 2);
    EXPECT_EQ(map.Status(), Status::Start);
}

TEST_F(MapTest, TheSpaceKeyCyclesTheFourStatuses) {
    Map& map = MakeMap(true);
    StatusLog statuses;
    map.OnStatusChange().Add(&statuses, &StatusLog::Record);
    Frame();
    for (const Status expected :
         {Status::Game, Status::Fail, Status::Complete, Status::Start, Status::Game}) {
        session.Pointer().Key("Space");
        Frame();
        EXPECT_EQ(map.Status(), expected);
    }
    // Other keys and frames without a key change nothing.
    session.Pointer().Key("x");
    Frame();
    Frame();
    EXPECT_EQ(map.Status(), Status::Game);
    EXPECT_EQ(statuses.seen, (std::vector<Status>{Status::Game, Status::Fail, Status::Complete,
                                                  Status::Start, Status::Game}));
}

TEST_F(MapTest, TheLevelReportsCompletionAndFailureToItsMap) {
    WriteLevels(1);
    Map& map = MakeMap();
    Frame();
    Tap();
    ASSERT_EQ(map.Status(), Status::Game);
    StatusLog statuses;
    map.OnStatusChange().Add(&statuses, &StatusLog::Record);
    map.CurrentLevel()->Complete();
    EXPECT_EQ(map.Status(), Status::Complete);
    map.CurrentLevel()->Fail();
    EXPECT_EQ(map.Status(), Status::Fail);
    EXPECT_EQ(statuses.seen, (std::vector<Status>{Status::Complete, Status::Fail}));
    EXPECT_EQ(map.CurrentLevel()->FindMap(), &map);

    // A level with no map above it reports to nobody.
    Level& stray = scene.CreateGameObject("Stray").AddComponent<Level>();
    EXPECT_EQ(stray.FindMap(), nullptr);
    stray.Complete();
    EXPECT_EQ(map.Status(), Status::Fail);
}

// The map's fields in the state dump, the status by name.
TEST_F(MapTest, TheStateDumpNamesTheStatusAndTheLevel) {
    WriteLevels(2);
    Map& map = MakeMap();
    map.SetStatus(Status::Complete);
    const nlohmann::json dump = session.StateDump();
    for (const auto& object : dump["objects"]) {
        if (object["path"] == "MAP") {
            const auto& fields = object["components"]["Map"];
            EXPECT_EQ(fields["_status"], "Complete");
            EXPECT_EQ(fields["_length"], 2);
            EXPECT_EQ(fields["_isTest"], false);
            EXPECT_EQ(fields["CurrentLevel"]["ref"], "MAP/Level_0");
            return;
        }
    }
    ADD_FAILURE() << "no MAP in the dump";
}

}  // namespace
