#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/platform/InputEvent.h"
#include "game/crowd/CrowdDemand.h"
#include "game/flow/GameManager.h"
#include "game/pool/ObjectsPool.h"
#include "tests/support/GameTest.h"

namespace FloeRunner {
namespace {

using engine::platform::InputEvent;

class CrowdDemandTest : public floerunner::testing::GameTest {
protected:
    CrowdDemandTest() : GameTest({.frameTime = 0.1f, .shippedAssets = true}) {}

    // A level of the shipped spots and gates, each "spot COUNT" or "gate VALUE" at its z.
    struct Mark {
        const char* kind;
        std::int64_t value;
        float z;
    };
    engine::core::GameObject& Level(const std::vector<Mark>& marks) {
        std::string children;
        for (const Mark& m : marks) {
            const bool spot = std::string(m.kind) == "spot";
            children += std::string(children.empty() ? "" : ",") + R"({"template": )" +
                        (spot ? R"("Prefabs/animalsPoint")" : R"("Prefabs/multiplier")") +
                        R"(, "position": [0, 0, )" + std::to_string(m.z) +
                        R"(], "components": [{"type": )" +
                        (spot ? R"("AnimalsPoint", "_animalsCount": )"
                              : R"("Multiplier", "_multiplierValue": )") +
                        std::to_string(m.value) + "}]}";
        }
        const std::string name = "Levels/Test_" + std::to_string(_levels++);
        overlay.Write(name + ".json", R"({"name": "Level", "children": [)" + children + "]}");
        return engine::assets::Instantiate(scene, engine::assets::Resources::LoadTemplate(name));
    }

private:
    int _levels = 0;
};

// Every spot's crowd, and twice the most the ship can carry on the way (the finish fills the
// platform's crowd while the ship's is in the air), meeting the marks in the order of their
// distance, whatever the order they are written in.
TEST_F(CrowdDemandTest, SpotsAndTwiceTheShipsPeakInTheOrderOfTheTrack) {
    struct Case {
        const char* name;
        std::vector<Mark> marks;
        int maxOnShip;
        int penguins;
    };
    const Case cases[] = {
        {"spot, gate x2, spot, gate x3",
         {{"gate", 3, 95}, {"spot", 12, 65}, {"spot", 10, 15}, {"gate", 2, 40}},
         1000,
         22 + 2 * 168},  // 10, +20 = 30, +12 = 42, +126 = 168
        {"capped on the ship", {{"spot", 10, 15}, {"gate", 2, 40}, {"spot", 12, 65}}, 25, 22 + 50},
        {"a gate before any penguin adds nothing", {{"gate", 5, 5}, {"spot", 10, 15}}, 100, 30},
        {"the largest gate", {{"spot", 10, 15}, {"gate", 2147483647, 40}}, 100, 10 + 200},
        {"negative counts and values ask for nothing",
         {{"spot", -5, 15}, {"spot", 4, 20}, {"gate", -3, 40}},
         100,
         4 + 8},
        {"no spots", {{"gate", 3, 40}}, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CrowdDemand::ForLevel(Level(c.marks), c.maxOnShip), c.penguins);
    }
}

// A crowd for each hazard's hit and one for the finish, whatever else the level holds.
TEST_F(CrowdDemandTest, ACrowdForEveryHazardAndOneForTheFinish) {
    const auto level = [&](const std::vector<const char*>& templates) -> engine::core::GameObject& {
        std::string children;
        for (const char* t : templates) {
            children += std::string(children.empty() ? "" : ",") + R"({"template": ")" + t +
                        R"(", "position": [0, 0, 20]})";
        }
        const std::string name = "Levels/Hazards_" + std::to_string(templates.size());
        overlay.Write(name + ".json", R"({"name": "Level", "children": [)" + children + "]}");
        return engine::assets::Instantiate(scene, engine::assets::Resources::LoadTemplate(name));
    };
    EXPECT_EQ(CrowdDemand::CrowdsForLevel(level({})), 1);
    EXPECT_EQ(CrowdDemand::CrowdsForLevel(level({"Prefabs/iceberg", "Prefabs/breakableIceberg",
                                                 "Prefabs/geyser", "Prefabs/animalsPoint"})),
              4);
}

// The shipped first level: the pool holds its penguins before the first tap, and the run,
// through a spot and the finish, makes no more.
TEST_F(CrowdDemandTest, TheLevelsPenguinsAreMadeBeforeTheFirstTapAndNoneWhileSailing) {
    engine::assets::InstantiateAll(scene, engine::assets::Resources::LoadTemplate("scenes/Main"));
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    GameManager* manager = GameManager::Current();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Status(), GameManager::GameStatus::AwaitStart);
    const ObjectsPool::PoolCell* penguins = ObjectsPool::Current()->Cell(ObjectType::Penguin);
    const int made = penguins->TotalCount();
    // Spots of 10, 20, 25 and 30, and twice the 85 the ship's crowd reaches, cut at the pool's 250.
    EXPECT_EQ(made, 250);

    Press(InputEvent::Kind::Down, 270, 600);
    Frame();
    Press(InputEvent::Kind::Up, 270, 600);
    int frames = 0;
    do {
        Frame();
    } while (manager->Status() == GameManager::GameStatus::SessionActive && ++frames < 2000);
    ASSERT_EQ(manager->Status(), GameManager::GameStatus::GameEnded);
    EXPECT_GT(frames, 300);  // 32 s of track at 10 frames a second
    EXPECT_EQ(penguins->TotalCount(), made);
}

}  // namespace
}  // namespace FloeRunner
