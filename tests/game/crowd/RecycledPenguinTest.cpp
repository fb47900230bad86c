#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/crowd/AnimalsPack.h"
#include "game/flow/GameConstants.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSettings.h"
#include "game/pool/ObjectsPool.h"
#include "tests/support/GameTest.h"

namespace FloeRunner {
namespace {

using engine::core::Ref;

constexpr int kPoolMost = GameConstants::MAX_POOLED_PENGUINS;

// The changes of one crowd's count as its subscribers hear them.
class CountListener : public engine::core::Component {
public:
    std::vector<int> changes;
    std::vector<float> percents;

    void OnCount(int change) { changes.push_back(change); }
    void OnPercent(float percent) { percents.push_back(percent); }
};

// Crowds of the shipped penguins, with more of them in use than the pool ever makes: the pool
// recycles the oldest, which belong to some crowd.
class RecycledPenguinTest : public floerunner::testing::GameTest {
protected:
    struct Crowd {
        AnimalsPack* pack;
        CountListener* listener;
        int made;  // the count it was made with, before anyone listened
    };

    RecycledPenguinTest() : GameTest({.shippedAssets = true}) {
        // A level in the scene, so that none is loaded; the manager's ship is out of the way.
        scene.CreateGameObject("Level").AddComponent<LevelSettings>();
        GameManager::Instance(scene);
        scene.Find("PLAYER")->SetActive(false);
        Frame();
    }

    Crowd MakeCrowd(int count) {
        AnimalsPack& pack = AnimalsPack::Create(scene, count, kPoolMost, nullptr);
        auto& listener = pack.GetGameObject().AddComponent<CountListener>();
        pack.ChangeCountEvent.Add(&listener, &CountListener::OnCount);
        pack.ChangePercentEvent.Add(&listener, &CountListener::OnPercent);
        crowds.push_back(Crowd{&pack, &listener, pack.Count()});
        return crowds.back();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    const ObjectsPool::PoolCell& Penguins() {
        return *ObjectsPool::Instance(scene).Cell(ObjectType::Penguin);
    }

    // Every penguin in use stands in exactly one crowd, which owns it and is its parent, and
    // every crowd counts what it holds.
    void ExpectEveryPenguinInOneCrowd() {
        std::map<const PoolingObject*, int> holders;
        for (const AnimalsPack* pack : scene.FindObjectsOfType<AnimalsPack>()) {
            EXPECT_EQ(pack->Count(), static_cast<int>(pack->Animals().size()));
            for (const Ref<Penguin>& penguin : pack->Animals()) {
                ASSERT_TRUE(penguin);
                ++holders[penguin.Get()];
                EXPECT_EQ(penguin->Owner(), &pack->GetGameObject());
                EXPECT_EQ(penguin->GetTransform().Parent(), &pack->GetTransform());
            }
        }
        int handedOut = 0;
        for (const Ref<PoolingObject>& object : Penguins().ExistingObjects()) {
            ++handedOut;
            EXPECT_EQ(holders[object.Get()], 1) << "a penguin in use";
        }
        EXPECT_EQ(static_cast<int>(holders.size()), handedOut);
    }
    // The count's changes, as heard, add up from the count it was made with to the count now,
    // and the last share heard is the share now.
    static void ExpectHeard(const Crowd& crowd) {
        const std::vector<int>& heard = crowd.listener->changes;
        EXPECT_EQ(crowd.made + std::accumulate(heard.begin(), heard.end(), 0), crowd.pack->Count());
        if (!crowd.listener->percents.empty()) {
            EXPECT_FLOAT_EQ(crowd.listener->percents.back(), crowd.pack->Percent());
        }
    }
    static int Losses(const Crowd& crowd) {
        return static_cast<int>(
            std::count(crowd.listener->changes.begin(), crowd.listener->changes.end(), -1));
    }

    std::vector<Crowd> crowds;
};

struct RecycleCase {
    std::string name;
    std::vector<int> made;  // crowds made in this order
    int grown;              // the crowd that asks for more; -1 for a new crowd
    int more;
    std::vector<int> counts;  // every crowd's count afterwards, the new one last
    std::vector<int> losses;  // penguins each crowd lost to the pool
};

void PrintTo(const RecycleCase& c, std::ostream* os) {
    *os << c.name;
}

class RecycleTable : public RecycledPenguinTest,
                     public ::testing::WithParamInterface<RecycleCase> {};

TEST_P(RecycleTable, EveryPenguinStandsInOneCrowdThatCountsIt) {
    const RecycleCase& c = GetParam();
    for (const int count : c.made) {
        MakeCrowd(count);
        Frame();
    }
    Frames(30);
    if (c.grown < 0) {
        MakeCrowd(c.more);
    } else {
        crowds[static_cast<std::size_t>(c.grown)].pack->ChangeAnimalsCount(c.more);
    }
    Frames(120);

    ASSERT_EQ(crowds.size(), c.counts.size());
    for (std::size_t i = 0; i < crowds.size(); ++i) {
        SCOPED_TRACE("crowd " + std::to_string(i));
        EXPECT_EQ(crowds[i].pack->Count(), c.counts[i]);
        EXPECT_EQ(Losses(crowds[i]), c.losses[i]);
        ExpectHeard(crowds[i]);
    }
    ExpectEveryPenguinInOneCrowd();
    EXPECT_EQ(Penguins().TotalCount(), kPoolMost);
}

// The pool makes 250 penguins and then recycles the oldest in use, oldest first.
INSTANTIATE_TEST_SUITE_P(
    Crowds, RecycleTable,
    ::testing::Values(
        RecycleCase{"ANewCrowdTakesFromTheOldest",
                    {100, 100, 50},
                    -1,
                    30,
                    {70, 100, 50, 30},
                    {30, 0, 0, 0}},
        RecycleCase{"TheThirdCrowdTakesFromTheFirstAlready",
                    {100, 100, 100},
                    -1,
                    40,
                    {10, 100, 100, 40},
                    {90, 0, 0, 0}},
        RecycleCase{
            "AGrowingCrowdTakesFromTwoOthers", {50, 150, 50}, 2, 60, {0, 140, 110}, {50, 10, 0}},
        RecycleCase{"AGrowingCrowdTakesItsOwnOldest", {200, 50}, 0, 50, {200, 50}, {50, 0}}),
    [](const auto& info) { return info.param.name; });

// Whatever a crowd is made with, it counts on no more penguins than the pool makes and on no
// fewer than none.
TEST_F(RecycledPenguinTest, ACrowdHoldsAtMostWhatThePoolMakes) {
    struct Case {
        int count;
        int maxCount;
        int made;
        int most;
    };
    for (const Case c :
         {Case{400, 2147483647, kPoolMost, kPoolMost}, Case{10, -1, 0, 0}, Case{-5, 100, 0, 100}}) {
        SCOPED_TRACE(std::to_string(c.count) + " of at most " + std::to_string(c.maxCount));
        AnimalsPack& pack = AnimalsPack::Create(scene, c.count, c.maxCount, nullptr);
        EXPECT_EQ(pack.MaxCount(), c.most);
        EXPECT_EQ(pack.Count(), c.made);
        pack.ChangeAnimalsCount(1000);
        Frames(10);
        EXPECT_EQ(pack.Count(), c.most);
        ExpectEveryPenguinInOneCrowd();
        pack.ClearAndDestroy();
        Frame();
    }
}

// Penguins thrown off fly in a crowd of their own, which holds them from then on: the pool takes
// them from that crowd, and the one they were thrown from is left alone.
TEST_F(RecycledPenguinTest, ACrowdThrownOffLosesItsPenguinsAsWell) {
    const Crowd ship = MakeCrowd(200);
    MakeCrowd(50);
    Frame();
    ship.pack->DropAnimals(150, glm::vec3(0.0f, 0.0f, 1.0f));
    ASSERT_EQ(ship.pack->Count(), 50);
    std::vector<AnimalsPack*> flying;
    for (AnimalsPack* pack : scene.FindObjectsOfType<AnimalsPack>()) {
        if (pack->Status() == AnimalStatus::FlyOut) {
            flying.push_back(pack);
        }
    }
    ASSERT_EQ(flying.size(), 1u);
    const Ref<AnimalsPack> thrown(flying.front());

    MakeCrowd(100);
    Frame();
    // The hundred oldest were the ship's first hundred, wherever they stand now.
    ASSERT_TRUE(thrown);
    EXPECT_EQ(ship.pack->Count() + thrown->Count(), 100);
    EXPECT_LT(thrown->Count(), 150);
    EXPECT_EQ(Losses(ship), 50 - ship.pack->Count());
    ExpectHeard(ship);
    ExpectEveryPenguinInOneCrowd();

    // The thrown crowd lands and gives the rest back.
    Frames(900);
    EXPECT_FALSE(thrown);
    ExpectEveryPenguinInOneCrowd();
}

}  // namespace
}  // namespace FloeRunner
