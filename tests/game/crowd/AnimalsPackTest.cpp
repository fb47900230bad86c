/*
 * Checks crowds of penguins held by packs: how they are laid out in rings, grow, lose penguins,
 * fly to another pack and return their penguins to the pool. The fixture sets up a level and a
 * game manager with the ship switched off, so the packs in the scene are those that a test makes
 * or causes to be made. A listener records the count and percent events, and references that turn
 * empty show when a pack has been destroyed. A change of count takes effect within the call, while
 * walking, flying and destruction need frames to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/crowd/AnimalsPack.h"
#include "game/crowd/Penguin.h"
#include "game/crowd/SpareCrowds.h"
#include "game/flow/GameConstants.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSettings.h"
#include "game/pool/ObjectsPool.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/GameTest.h"

namespace FloeRunner {
namespace {

using engine::core::Ref;
using Penguins = std::vector<Ref<Penguin>>;

// What a pack tells its subscribers, and where a watched pack stands when the count changes
// (an arriving pack is gone by the end of its arrival frame).
class Listener : public engine::core::Component {
public:
    std::vector<int> changes;
    std::vector<float> percents;
    // A reference and not a pointer, so that it turns empty when the watched pack is destroyed and
    // the count handler can test for that.
    Ref<AnimalsPack> watched;
    std::vector<glm::vec3> watchedAt;

    // May be called for several packs. Their events all land in the same lists, so a test clears
    // the lists when it wants only what comes next.
    void Listen(AnimalsPack& pack) {
        pack.ChangeCountEvent.Add(this, &Listener::OnCount);
        pack.ChangePercentEvent.Add(this, &Listener::OnPercent);
    }
    void OnCount(int change) {
        changes.push_back(change);
        if (watched) {
            watchedAt.push_back(watched->GetTransform().Position());
        }
    }
    void OnPercent(float percent) { percents.push_back(percent); }
};

class AnimalsPackTest : public floerunner::testing::GameTest {
protected:
    // A flight of speed factor 1 takes 1/6 s: 8 frames of exactly 1/48 s.
    static Options Timing() {
        Options options;
        options.shippedAssets = true;
        options.frameTime = 1.0f / 48.0f;
        return options;
    }

    AnimalsPackTest() : GameTest(Timing()) {
        // A level placed in the scene, so that the manager loads none; the manager hands the
        // game settings' dispersion to the packs as it wakes.
        scene.CreateGameObject("Level").AddComponent<LevelSettings>();
        GameManager::Instance(scene);
        // Crowds only: the manager's ship and its deck crowd are out of the way.
        scene.Find("PLAYER")->SetActive(false);
        listener = &scene.CreateGameObject("Listener").AddComponent<Listener>();
        // The manager's start announces the level, which would end any flight begun before.
        Frame();
    }

    // Without a host the pack is a root object at the world origin. The count is cut to the
    // maximum as the pack is made.
    AnimalsPack& Pack(int count, int maxCount = 100, engine::core::Transform* host = nullptr) {
        return AnimalsPack::Create(scene, count, maxCount, host);
    }
    AnimalsPack& Listened(int count, int maxCount = 100) {
        AnimalsPack& pack = Pack(count, maxCount);
        listener->Listen(pack);
        return pack;
    }
    // Frames until `done` holds, at most `limit`; the number run.
    int FramesUntil(const std::function<bool()>& done, int limit) {
        // The condition is tested before each frame, so one that already holds runs none. Reaching
        // the limit is not reported as a failure here; the caller has to check the condition again
        // afterwards.
        int frames = 0;
        while (!done() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    static bool Contains(const Penguins& penguins, const Ref<Penguin>& penguin) {
        return std::find(penguins.begin(), penguins.end(), penguin) != penguins.end();
    }
    // The packs other than `known`.
    std::vector<AnimalsPack*> OtherPacks(const std::vector<const AnimalsPack*>& known) const {
        // A drop does not return the pack it throws off, so tests find that one by leaving out the
        // packs they know.
        std::vector<AnimalsPack*> others;
        for (AnimalsPack* pack : scene.FindObjectsOfType<AnimalsPack>()) {
            if (std::find(known.begin(), known.end(), pack) == known.end()) {
                others.push_back(pack);
            }
        }
        return others;
    }
    // The crowd scale stretches the ring along the ground only; the height stays as it is.
    static glm::vec3 Scaled(const glm::vec3& place, float x, float z) {
        return glm::vec3(place.x * x, place.y, place.z * z);
    }

    static float Dispersion() { return AnimalsPack::AnimalsDispersion(); }
    Listener* listener = nullptr;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(AnimalsPackTest, APreparedPackStandsOnScaledRingsUnderItsHost) {
    engine::core::GameObject& ship = scene.CreateGameObject("Ship");
    ship.GetTransform().SetPosition(glm::vec3(2, 0, 7));
    AnimalsPack& empty = Pack(0, 100, &ship.GetTransform());
    EXPECT_EQ(empty.GetGameObject().Name(), "animalsPack");
    EXPECT_EQ(empty.GetTransform().Parent(), &ship.GetTransform());
    // The host stands at (2, 0, 7), yet the new pack is at the world origin, so its local position
    // is not zero until a caller places it.
    ExpectNear(empty.GetTransform().Position(), glm::vec3(0), "placed by its caller later");
    EXPECT_EQ(empty.Status(), AnimalStatus::Empty);
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_TRUE(empty.Animals().empty());

    // The expected rings are built from this value too, so a wrong one would go unnoticed in the
    // comparison below. It is therefore pinned first.
    ASSERT_EQ(Dispersion(), 1.0f) << "the game settings' dispersion";
    AnimalsPack& pack = Pack(12, 100, &ship.GetTransform());
    EXPECT_EQ(pack.Status(), AnimalStatus::Idle);
    EXPECT_EQ(pack.Count(), 12);
    EXPECT_FLOAT_EQ(pack.Percent(), 0.12f);
    const std::vector<glm::vec3> places =
        GameConstants::GenerateCirclePositions(12, Penguin::PENGUIN_RADIUS(), Dispersion());
    ASSERT_EQ(pack.Animals().size(), 12u);
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Penguin i stands on ring place i. This order matters, because growing later matches old
        // penguins and new places by the same index.
        const Penguin* penguin = pack.Animals()[i].Get();
        ASSERT_NE(penguin, nullptr);
        EXPECT_EQ(penguin->GetTransform().Parent(), &pack.GetTransform());
        EXPECT_EQ(penguin->Owner(), &pack.GetGameObject());
        ExpectNear(penguin->GetTransform().LocalPosition(), places[i], "ring place");
    }

    // A count beyond the maximum is cut, and only that many penguins are taken.
    AnimalsPack& cut = Pack(8, 5);
    EXPECT_EQ(cut.Count(), 5);
    EXPECT_EQ(cut.MaxCount(), 5);
    EXPECT_EQ(cut.Animals().size(), 5u);
}

TEST_F(AnimalsPackTest, PercentIsTheShareOfTheMaximumOrZeroWithoutOne) {
    AnimalsPack& pack = Pack(5);
    EXPECT_FLOAT_EQ(pack.Percent(), 0.05f);
    // A maximum of zero must not lead to a division by zero. Lowering the maximum does not cut the
    // penguins already there either.
    pack.SetMaxCount(0);
    EXPECT_EQ(pack.Percent(), 0.0f);
    EXPECT_EQ(pack.Count(), 5);
}

TEST_F(AnimalsPackTest, TheCountSetterTellsOnlyOfChanges) {
    AnimalsPack& pack = Listened(10);
    pack.SetCount(10);
    EXPECT_TRUE(listener->changes.empty());
    // The event carries the difference, 4 - 10 = -6, while the percent event carries the new
    // share, 4 / 100.
    pack.SetCount(4);
    EXPECT_EQ(listener->changes, std::vector<int>{-6});
    EXPECT_EQ(listener->percents, std::vector<float>{0.04f});
}

TEST_F(AnimalsPackTest, GrowingAddsPenguinsNearTheCentreThatWalkToTheirPlaces) {
    AnimalsPack& pack = Listened(10);
    // The crowd was laid out unscaled. With the scale set, a new ring place differs from where a
    // penguin stands, so the checks below can tell keeping a place from walking to a new one.
    pack.SetCrowdScale(2.0f, 3.0f);
    const Penguins before = pack.Animals();
    std::vector<glm::vec3> stood;
    for (const Ref<Penguin>& penguin : before) {
        stood.push_back(penguin->GetTransform().LocalPosition());
    }

    EXPECT_EQ(pack.ChangeAnimalsCount(20), 30);
    EXPECT_EQ(listener->changes, std::vector<int>{20});
    EXPECT_EQ(listener->percents, std::vector<float>{0.3f});
    EXPECT_EQ(pack.Status(), AnimalStatus::Repositioning);
    ASSERT_EQ(pack.Animals().size(), 30u);
    ASSERT_EQ(pack.NewPositions().size(), 30u);
    const std::vector<glm::vec3> places =
        GameConstants::GenerateCirclePositions(30, Penguin::PENGUIN_RADIUS(), Dispersion());
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(pack.Animals()[i], before[i]) << "the old penguins first, in order";
        const glm::vec3 target = pack.NewPositions()[i];
        // An old penguin has just two outcomes: its target is the spot where it stands, or the
        // scaled ring place of its index. Anything between the two is an error.
        const bool kept = glm::length(target - stood[i]) < 1e-6f;
        const bool moved = glm::length(target - Scaled(places[i], 2, 3)) < 1e-6f;
        EXPECT_TRUE(kept || moved) << "penguin " << i;
    }
    for (std::size_t i = 10; i < 30; ++i) {
        const engine::core::Transform& t = pack.Animals()[i]->GetTransform();
        // New penguins appear within two penguin radii of the centre, at ground height. Unlike the
        // old ones they have no chance of staying put: each gets its scaled ring place.
        EXPECT_LE(glm::length(t.LocalPosition()), 2.0f * Penguin::PENGUIN_RADIUS() + 1e-6f);
        EXPECT_EQ(t.LocalPosition().y, 0.0f);
        EXPECT_EQ(t.Parent(), &pack.GetTransform());
        ExpectNear(pack.NewPositions()[i], Scaled(places[i], 2, 3), "a new penguin's place");
    }

    // Copied before any frame runs, because the pack empties its list of targets once all have
    // arrived.
    const std::vector<glm::vec3> targets = pack.NewPositions();
    FramesUntil([&] { return pack.Status() == AnimalStatus::Idle; }, 48 * 10);
    EXPECT_EQ(pack.Status(), AnimalStatus::Idle);
    EXPECT_TRUE(pack.NewPositions().empty());
    for (std::size_t i = 0; i < 30; ++i) {
        ExpectNear(pack.Animals()[i]->GetTransform().LocalPosition(), targets[i], "arrived");
    }
}

TEST_F(AnimalsPackTest, GrowingStopsAtTheMaximumAndThenDoesNothing) {
    AnimalsPack& pack = Listened(95);
    EXPECT_EQ(pack.ChangeAnimalsCount(20), 100);
    // Only 5 of the 20 asked for fit under 100, and the event reports the 5 that were really
    // added.
    EXPECT_EQ(listener->changes, std::vector<int>{5});
    EXPECT_EQ(listener->percents, std::vector<float>{1.0f});
    EXPECT_EQ(pack.Animals().size(), 100u);

    for (int x : {20, 1}) {
        EXPECT_EQ(pack.ChangeAnimalsCount(x), 100);
    }
    // Listens into the same lists as the full pack, so the check after the loop covers the calls
    // on both: neither a full pack nor a gain of zero or less raises an event.
    AnimalsPack& some = Listened(10);
    for (int x : {0, -4}) {
        EXPECT_EQ(some.ChangeAnimalsCount(x), 10);
    }
    EXPECT_EQ(listener->changes, std::vector<int>{5});
    EXPECT_EQ(some.Status(), AnimalStatus::Idle);
}

// A maximum lowered after the crowd was made holds as well: it grows up to it and never beyond.
TEST_F(AnimalsPackTest, GrowingStopsAtALoweredMaximum) {
    struct Case {
        int maxCount;
        int after;
    };
    // From 10 penguins and a gain of 5: a maximum of 12 lets two in, a maximum of 10 lets none in,
    // and a maximum of 6 adds none but leaves the 10 that are there.
    for (const Case c : {Case{12, 12}, Case{10, 10}, Case{6, 10}}) {
        SCOPED_TRACE(c.maxCount);
        AnimalsPack& pack = Pack(10);
        listener->Listen(pack);
        // One listener serves all the rounds, so the events of the round before have to go first.
        listener->changes.clear();
        pack.SetMaxCount(c.maxCount);
        EXPECT_EQ(pack.ChangeAnimalsCount(5), c.after);
        EXPECT_EQ(pack.Count(), c.after);
        EXPECT_EQ(pack.Animals().size(), static_cast<std::size_t>(c.after));
        EXPECT_EQ(listener->changes.size(), c.after == 10 ? 0u : 1u);
    }
}

// Each penguin of a growing crowd keeps its place by the chance 3 in 4, or else walks to its new
// ring place, which the crowd scale tells apart. Grown one at a time from 10 to 100, the crowd
// makes 4,905 such choices: their share kept lies within four standard deviations (0.0062) of
// 3 in 4.
TEST_F(AnimalsPackTest, AGrowingCrowdKeepsThreeInFourOfItsPenguinsInPlace) {
    AnimalsPack& pack = Pack(10);
    pack.SetCrowdScale(2.0f, 3.0f);
    int choices = 0;
    int kept = 0;
    std::vector<glm::vec3> stood;
    while (pack.Count() < 100) {
        // No frame runs inside this loop, so nobody walks and each penguin is compared with the
        // place where it stands. A crowd of n makes n choices as it grows by one, and 10 + 11 +
        // ... + 99 = 109 x 90 / 2 = 4905.
        stood.clear();
        for (const Ref<Penguin>& penguin : pack.Animals()) {
            stood.push_back(penguin->GetTransform().LocalPosition());
        }
        pack.ChangeAnimalsCount(1);
        for (std::size_t i = 0; i < stood.size(); ++i) {
            kept += glm::length(pack.NewPositions()[i] - stood[i]) < 1e-6f ? 1 : 0;
            ++choices;
        }
    }
    EXPECT_EQ(choices, 4905);
    EXPECT_NEAR(static_cast<float>(kept) / static_cast<float>(choices), 0.75f, 0.025f);
}

TEST_F(AnimalsPackTest, ASingleDropNeverTakesTheFirstPenguin) {
    for (int count : {2, 3, 10}) {
        // The dropped penguin is picked at random, so one run proves little. If the first could be
        // picked as well, 60 runs would miss it with a chance of 0.9^60, about 0.002, for ten
        // penguins, and next to none for two or three.
        for (int run = 0; run < 60; ++run) {
            AnimalsPack& pack = Pack(count);
            const Ref<Penguin> first = pack.Animals()[0];
            const Penguins before = pack.Animals();
            pack.DropAnimals(1, glm::vec3(0, 0, -1));
            ASSERT_TRUE(Contains(pack.Animals(), first)) << count << " penguins, run " << run;
            ASSERT_EQ(pack.Count(), count - 1);
            std::vector<AnimalsPack*> flying = OtherPacks({&pack});
            ASSERT_EQ(flying.size(), 1u);
            ASSERT_EQ(flying[0]->Animals().size(), 1u);
            EXPECT_NE(flying[0]->Animals()[0], first);
            EXPECT_TRUE(Contains(before, flying[0]->Animals()[0]));
            // Both packs go, and the frame lets their destruction take effect. Otherwise the next
            // run would find them among the other packs and its count of one would fail.
            flying[0]->ClearAndDestroy();
            pack.ClearAndDestroy();
            Frame();
        }
    }
}

TEST_F(AnimalsPackTest, DroppingSomeThrowsThemOffInAPackThatVanishesWhenTheyArrive) {
    AnimalsPack& pack = Listened(10);
    ASSERT_EQ(pack.ChangeAnimalsCount(2), 12);  // walking when hit
    const Penguins before = pack.Animals();
    std::vector<glm::vec3> stood;
    for (const Ref<Penguin>& penguin : before) {
        stood.push_back(penguin->GetTransform().LocalPosition());
    }
    // Forgets the events of the growth above, so that the lists hold only those of the drop.
    listener->changes.clear();
    listener->percents.clear();

    pack.DropAnimals(3, glm::vec3(1, 0, -2));
    EXPECT_EQ(pack.Count(), 9);
    EXPECT_EQ(pack.Status(), AnimalStatus::Idle);
    EXPECT_EQ(listener->changes, std::vector<int>{-3});
    EXPECT_EQ(listener->percents, std::vector<float>{0.09f});
    ASSERT_EQ(pack.Animals().size(), 9u);
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (Contains(pack.Animals(), before[i])) {
            // The hit ends the walk: those who remain stay where they had got to and are not laid
            // out in a new ring.
            ExpectNear(before[i]->GetTransform().LocalPosition(), stood[i], "stays where it is");
        }
    }

    std::vector<AnimalsPack*> others = OtherPacks({&pack});
    ASSERT_EQ(others.size(), 1u);
    AnimalsPack& flying = *others[0];
    EXPECT_EQ(flying.Status(), AnimalStatus::FlyOut);
    EXPECT_EQ(flying.Count(), 3);
    // The thrown pack hangs under no host, so it does not move along with whatever carries the
    // pack that was hit.
    EXPECT_EQ(flying.GetTransform().Parent(), nullptr);
    const Penguins thrown = flying.Animals();
    for (const Ref<Penguin>& penguin : thrown) {
        EXPECT_TRUE(Contains(before, penguin));
        EXPECT_FALSE(Contains(pack.Animals(), penguin));
        EXPECT_EQ(penguin->GetTransform().Parent(), &flying.GetTransform());
    }
    // Thrown 10 x (hit + unit vector + up to 5 up) from where each stood.
    for (std::size_t i = 0; i < thrown.size(); ++i) {
        // Ten times the hit (1, 0, -2) is (10, 0, -20). The lift adds 0 to 50 upwards, which is 25
        // either side of y = 25, and the unit vector adds up to 10 in some direction. The throw
        // therefore ends within 35 of (10, 25, -20).
        const glm::vec3 throw_ = flying.NewPositions()[i] - thrown[i]->GetTransform().Position();
        EXPECT_LE(glm::length(throw_ - glm::vec3(10, 25, -20)), 10.0f + 25.0f + 1e-3f);
    }

    // From here on the flight is watched through this reference, because the plain one above no
    // longer refers to a living pack once the flight has ended.
    const Ref<AnimalsPack> flyingRef(flying);
    FramesUntil([&] { return !flyingRef; }, 48 * 20);
    EXPECT_FALSE(flyingRef) << "destroyed once all have arrived";
    for (const Ref<Penguin>& penguin : thrown) {
        // The penguins outlive their pack: they are still there and wait in the pool for their
        // next use.
        EXPECT_TRUE(penguin->WaitInPool());
    }
    EXPECT_EQ(pack.Count(), 9);
}

TEST_F(AnimalsPackTest, DroppingAllHandsTheCrowdToAPackWhereItStood) {
    AnimalsPack& pack = Listened(10);
    pack.GetTransform().SetPosition(glm::vec3(1, 0, 5));
    pack.GetTransform().SetEulerAngles(glm::vec3(0, 90, 0));
    const Penguins before = pack.Animals();

    pack.DropAnimals(10, glm::vec3(0, 0, -1));
    EXPECT_EQ(pack.Count(), 0);
    EXPECT_EQ(listener->changes, std::vector<int>{-10});
    EXPECT_EQ(listener->percents, std::vector<float>{0.0f});
    EXPECT_TRUE(pack.Animals().empty());
    EXPECT_EQ(pack.Status(), AnimalStatus::Idle) << "left as it was";

    std::vector<AnimalsPack*> others = OtherPacks({&pack});
    ASSERT_EQ(others.size(), 1u);
    AnimalsPack& flying = *others[0];
    // All the penguins change hands in the same order, and the thrown pack takes over the place
    // and the turn of the one that was hit, so nobody jumps as the flight begins.
    EXPECT_EQ(flying.Animals(), before);
    EXPECT_EQ(flying.Count(), 10);
    EXPECT_EQ(flying.Status(), AnimalStatus::FlyOut);
    ExpectNear(flying.GetTransform().Position(), glm::vec3(1, 0, 5), "where the pack stood");
    ExpectNear(flying.GetTransform().Forward(), glm::vec3(1, 0, 0), "turned as the pack was");

    // The emptied pack stays and stops working: growing it re-lays nobody per frame.
    pack.ChangeAnimalsCount(3);
    // Reads where a penguin stands right after the growth. A pack that still worked would move its
    // penguins towards their places in the frame that follows.
    const glm::vec3 start = pack.Animals()[0]->GetTransform().LocalPosition();
    Frame();
    ExpectNear(pack.Animals()[0]->GetTransform().LocalPosition(), start, "no walking");

    const Ref<AnimalsPack> flyingRef(flying);
    FramesUntil([&] { return !flyingRef; }, 48 * 20);
    EXPECT_FALSE(flyingRef);
    for (const Ref<Penguin>& penguin : before) {
        EXPECT_TRUE(penguin->WaitInPool());
    }
}

// Crowds kept ready before a run are no packs of the scene until a hit takes one; a hit that
// takes one (some of the crowd, then all of it) allocates nothing, and the thrown crowd is a new
// pack in all the game sees. With none left, a hit makes a pack as before.
TEST_F(AnimalsPackTest, AHitTakesASpareCrowdAndAllocatesNothing) {
    AnimalsPack& pack = Pack(20);
    // One spare for each of the two drops below. 20 penguins less 5 leave 15, so the second drop
    // takes the whole crowd and goes the other way through the code.
    SpareCrowds::KeepReady(scene, 2);
    EXPECT_TRUE(OtherPacks({&pack}).empty());
    // Runs before counting begins, so that work left over from making the packs is not charged to
    // the drops.
    Frame();
    // Some of the crowd, then all of it.
    for (int drop : {5, 15}) {
        // Lives inside the loop body, so that it counts this round's drop alone.
        floerunner::testing::AllocationCounter counter;
        pack.DropAnimals(drop, glm::vec3(0, 0, -1));
        EXPECT_EQ(counter.Count(), 0u) << drop;
    }
    EXPECT_EQ(SpareCrowds::Instance(scene)->Count(), 0);
    // Made outside the counted block, so that the allocations counted there come from the drop and
    // not from making this pack.
    AnimalsPack& other = Pack(4);
    {
        floerunner::testing::AllocationCounter counter;
        other.DropAnimals(2, glm::vec3(0, 0, -1));
        EXPECT_GT(counter.Count(), 0u) << "none left";
    }
    const std::vector<AnimalsPack*> thrown = OtherPacks({&pack, &other});
    ASSERT_EQ(thrown.size(), 3u);
    for (const AnimalsPack* flying : thrown) {
        EXPECT_EQ(flying->GetGameObject().Name(), "animalsPack");
        EXPECT_EQ(flying->GetTransform().Parent(), nullptr);
        EXPECT_EQ(flying->Status(), AnimalStatus::FlyOut);
        // A spare is made before anyone knows whose crowd it will carry, so the thrown packs have
        // the game's general maximum.
        EXPECT_EQ(flying->MaxCount(), GameConstants::MAX_ANIMALS_COUNT);
    }
}

// Fewer than none is nothing too.
TEST_F(AnimalsPackTest, DroppingNothingOrFromAnEmptyPackDoesNothing) {
    AnimalsPack& pack = Listened(4);
    for (int x : {0, -3}) {
        pack.DropAnimals(x, glm::vec3(1, 0, 0));
    }
    AnimalsPack& empty = Listened(0);
    empty.DropAnimals(2, glm::vec3(1, 0, 0));
    EXPECT_EQ(pack.Count(), 4);
    EXPECT_TRUE(listener->changes.empty());
    EXPECT_TRUE(OtherPacks({&pack, &empty}).empty());
}

TEST_F(AnimalsPackTest, APickupFlightEndsAtTheMovingShipPackInOneSixthOfASecond) {
    engine::core::GameObject& ship = scene.CreateGameObject("Ship");
    AnimalsPack& shipPack = Pack(0, 100, &ship.GetTransform());
    listener->Listen(shipPack);
    AnimalsPack& pickup = Pack(12);
    pickup.GetTransform().SetPosition(glm::vec3(3, 0, 20));
    const Penguins flown = pickup.Animals();
    // The pickup is destroyed in the frame in which it arrives, so its last position can only be
    // caught from inside the ship pack's count event.
    listener->watched = &pickup;
    pickup.FlyTo(&shipPack);
    EXPECT_EQ(pickup.Status(), AnimalStatus::Fly);
    for (const Ref<Penguin>& penguin : flown) {
        EXPECT_EQ(penguin->AnimationType(), PenguinAnimationType::Fly);
    }

    const Ref<AnimalsPack> pickupRef(pickup);
    const glm::vec3 start(3, 0, 20);
    glm::vec3 shipAt(0.0f);
    for (int frame = 1; frame <= 8; ++frame) {
        // The ship moves 2 units before each frame, and the flight has to aim at its present
        // place. In frame 4 the ship is at z = 8 and the progress is one half, so the pickup is
        // halfway from (3, 0, 20) to (0, 0, 8), at (1.5, 0, 14).
        shipAt = glm::vec3(0, 0, 2.0f * static_cast<float>(frame));  // the ship sails on
        ship.GetTransform().SetPosition(shipAt);
        Frame();
        if (frame < 8) {
            ASSERT_TRUE(pickupRef) << "frame " << frame;
            EXPECT_EQ(pickup.Status(), AnimalStatus::Fly);
            const float progress = static_cast<float>(frame) / 8.0f;
            ExpectNear(pickup.GetTransform().Position(), start + (shipAt - start) * progress,
                       "on the line to where the ship is now");
        }
    }
    EXPECT_FALSE(pickupRef) << "merged and destroyed in the eighth frame";
    ASSERT_EQ(listener->watchedAt.size(), 1u);
    ExpectNear(listener->watchedAt[0], shipAt, "at the ship pack of the arrival frame");
    EXPECT_EQ(listener->changes, std::vector<int>{12});
    EXPECT_EQ(shipPack.Count(), 12);
    EXPECT_EQ(shipPack.Status(), AnimalStatus::Repositioning);
    for (const Ref<Penguin>& penguin : flown) {
        EXPECT_TRUE(penguin->WaitInPool()) << "the arriving penguins go back to the pool";
        // The merge carries over the number and not the penguins: the ship pack grows by 12
        // others, and those that flew are given back.
        EXPECT_FALSE(Contains(shipPack.Animals(), penguin));
    }
}

TEST_F(AnimalsPackTest, ArrivingAtANearlyFullPackAddsOnlyTheRoomLeft) {
    AnimalsPack& shipPack = Listened(95);
    AnimalsPack& pickup = Pack(12);
    const Penguins flown = pickup.Animals();
    pickup.FlyTo(&shipPack);
    const Ref<AnimalsPack> pickupRef(pickup);
    // A flight at the default speed takes 8 frames, so a limit of 20 leaves room to spare and
    // still ends the test if the pack never arrives.
    FramesUntil([&] { return !pickupRef; }, 20);
    EXPECT_FALSE(pickupRef);
    EXPECT_EQ(listener->changes, std::vector<int>{5});
    EXPECT_EQ(shipPack.Count(), 100);
    EXPECT_EQ(shipPack.Animals().size(), 100u);
    // All 12 go back to the pool, including the 7 for which there was no room.
    for (const Ref<Penguin>& penguin : flown) {
        EXPECT_TRUE(penguin->WaitInPool());
    }
}

TEST_F(AnimalsPackTest, AFlightWhoseTargetIsGoneGivesItsPenguinsBack) {
    AnimalsPack& target = Pack(3);
    AnimalsPack& pickup = Pack(4);
    const Penguins flown = pickup.Animals();
    pickup.FlyTo(&target);
    // The target goes after the flight has begun and before any frame has run. The flight must
    // still come to an end and must not keep its penguins.
    target.ClearAndDestroy();
    const Ref<AnimalsPack> pickupRef(pickup);
    FramesUntil([&] { return !pickupRef; }, 20);
    EXPECT_FALSE(pickupRef);
    for (const Ref<Penguin>& penguin : flown) {
        EXPECT_TRUE(penguin->WaitInPool());
    }
}

TEST_F(AnimalsPackTest, ARestartDestroysFlyingCrowdsAndKeepsSettledOnes) {
    AnimalsPack& target = Pack(3);
    AnimalsPack& flying = Pack(4);
    // At a tenth of the speed the flight takes 1/6 / 0.1 = 1.67 s, or 80 frames, so it is still in
    // the air when the restart comes.
    flying.FlyTo(&target, 0.1f);
    AnimalsPack& hit = Pack(6);
    hit.DropAnimals(2, glm::vec3(0, 0, -1));
    // Looked up before the walking pack is made, so that the thrown pack is the only unknown one
    // and index 0 is sure to be it.
    AnimalsPack& thrown = *OtherPacks({&target, &flying, &hit}).at(0);
    AnimalsPack& walking = Pack(5);
    walking.ChangeAnimalsCount(5);
    Frame();  // every pack has started
    ASSERT_EQ(flying.Status(), AnimalStatus::Fly);
    ASSERT_EQ(thrown.Status(), AnimalStatus::FlyOut);
    // Copied first, because the restart empties the flying pack's own list.
    const Penguins inFlight = flying.Animals();

    GameManager& manager = *GameManager::Current();
    manager.EndGame(false);
    manager.Restart();
    // The penguins are back as soon as the restart returns, while the objects of the packs go only
    // in the frame after it. The references can therefore still be taken below.
    for (const Ref<Penguin>& penguin : inFlight) {
        EXPECT_TRUE(penguin->WaitInPool());
    }
    const Ref<AnimalsPack> flyingRef(flying), thrownRef(thrown), targetRef(target), hitRef(hit),
        walkingRef(walking);
    Frame();
    EXPECT_FALSE(flyingRef);
    EXPECT_FALSE(thrownRef);
    EXPECT_TRUE(targetRef);
    EXPECT_TRUE(hitRef);
    EXPECT_TRUE(walkingRef);
    EXPECT_EQ(target.Count(), 3);
}

TEST_F(AnimalsPackTest, ALevelClearGivesThePenguinsBackAndKeepsTheCount) {
    AnimalsPack& pack = Pack(7);
    const Penguins held = pack.Animals();
    pack.OnLevelDestroyed();
    EXPECT_EQ(pack.Status(), AnimalStatus::Empty);
    // After a level clear the count and the number of penguins held differ on purpose: the pack
    // remembers 7 and holds none.
    EXPECT_EQ(pack.Count(), 7);
    EXPECT_TRUE(pack.Animals().empty());
    for (const Ref<Penguin>& penguin : held) {
        EXPECT_TRUE(penguin->WaitInPool());
    }
    // Growing such a pack afterwards fills it up to its count and the gain.
    EXPECT_EQ(pack.ChangeAnimalsCount(2), 9);
    EXPECT_EQ(pack.Animals().size(), 9u);
}

TEST_F(AnimalsPackTest, ANewDispersionReLaysOnlyAnIdleCrowdAndWithoutItsScale) {
    AnimalsPack& idle = Pack(10);
    idle.SetCrowdScale(2.0f, 2.0f);
    idle.SetDispersionCf(0.2f);
    EXPECT_EQ(idle.Status(), AnimalStatus::Repositioning);
    EXPECT_EQ(idle.DispersionCf(), 0.2f);
    // The dispersion of the game settings and the pack's own factor are multiplied. The crowd
    // scale of 2 set above plays no part in this layout.
    const std::vector<glm::vec3> unscaled =
        GameConstants::GenerateCirclePositions(10, Penguin::PENGUIN_RADIUS(), Dispersion() * 0.2f);
    ASSERT_EQ(idle.NewPositions().size(), unscaled.size());
    for (std::size_t i = 0; i < unscaled.size(); ++i) {
        ExpectNear(idle.NewPositions()[i], unscaled[i], "the ring place as it is");
    }

    AnimalsPack& walking = Pack(10);
    walking.ChangeAnimalsCount(4);
    // The pack is already walking, so the new factor is stored but must leave these targets and
    // the walk as they are.
    const std::vector<glm::vec3> targets = walking.NewPositions();
    walking.SetDispersionCf(3.0f);
    EXPECT_EQ(walking.DispersionCf(), 3.0f);
    EXPECT_EQ(walking.NewPositions(), targets);
    EXPECT_EQ(walking.Status(), AnimalStatus::Repositioning);
}

TEST_F(AnimalsPackTest, RepositionAllMovesTheWholeCrowdInThePacksFrame) {
    AnimalsPack& pack = Pack(6);
    pack.GetTransform().SetPosition(glm::vec3(1, 0, 1));
    // The point is given in world space, and the shift is its distance from the pack: (1.5, 0, 1)
    // - (1, 0, 1) = (0.5, 0, 0). Each penguin moves by that much, so the formation keeps its
    // shape.
    pack.RepositionAll(glm::vec3(1.5f, 0, 1));
    ASSERT_EQ(pack.NewPositions().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        ExpectNear(pack.NewPositions()[i],
                   pack.Animals()[i]->GetTransform().LocalPosition() + glm::vec3(0.5f, 0, 0),
                   "shifted by half a unit");
    }
    FramesUntil([&] { return pack.Status() == AnimalStatus::Idle; }, 48 * 3);
    EXPECT_EQ(pack.Status(), AnimalStatus::Idle);
}

TEST_F(AnimalsPackTest, MakeJoyCheersEveryPenguin) {
    AnimalsPack& pack = Pack(5);
    pack.MakeJoy();
    EXPECT_EQ(pack.Status(), AnimalStatus::Joy);
    for (const Ref<Penguin>& penguin : pack.Animals()) {
        EXPECT_EQ(penguin->AnimationType(), PenguinAnimationType::Joy);
    }
}

TEST_F(AnimalsPackTest, ATakenOverCrowdLeavesAnEmptyOriginBehind) {
    AnimalsPack& origin = Listened(6);
    // A maximum other than the usual 100, to show that the new pack takes it over from the origin.
    origin.SetMaxCount(50);
    origin.GetTransform().SetPosition(glm::vec3(0, 1, 3));
    const Penguins held = origin.Animals();
    AnimalsPack& taken = AnimalsPack::TransferAnimals(origin);
    EXPECT_EQ(taken.Animals(), held);
    EXPECT_EQ(taken.Count(), 6);
    EXPECT_EQ(taken.MaxCount(), 50);
    EXPECT_EQ(taken.Status(), AnimalStatus::Idle);
    ExpectNear(taken.GetTransform().Position(), glm::vec3(0, 1, 3), "where the origin is");
    for (const Ref<Penguin>& penguin : held) {
        EXPECT_EQ(penguin->GetTransform().Parent(), &taken.GetTransform());
    }
    EXPECT_EQ(origin.Count(), 0);
    // To its subscribers the handover looks like a loss of the whole crowd: one event of -6 and a
    // share of 0.
    EXPECT_EQ(listener->changes, std::vector<int>{-6});
    EXPECT_EQ(listener->percents, std::vector<float>{0.0f});

    // A list of penguins becomes a pack at the origin, their local places their world ones.
    const glm::vec3 at = held[0]->GetTransform().Position();
    // This penguin still stood under the pack that took over the crowd. Moving it under a pack at
    // the world origin must not shift it, so its old world position becomes its local one.
    AnimalsPack& loose = AnimalsPack::Create(scene, Penguins{held[0]});
    EXPECT_EQ(loose.Count(), 1);
    EXPECT_EQ(loose.Status(), AnimalStatus::Idle);
    ExpectNear(held[0]->GetTransform().LocalPosition(), at, "local equals world");
    EXPECT_EQ(AnimalsPack::Create(scene, Penguins{}).Status(), AnimalStatus::Empty);
}

TEST_F(AnimalsPackTest, TheStateDumpShowsThePackUnderItsRegisteredNames) {
    AnimalsPack& pack = Pack(3);
    // Growing by one puts the pack in the middle of a walk, so the dump has a status other than
    // idle and a filled list of targets to show.
    pack.ChangeAnimalsCount(1);
    const nlohmann::json dump = engine::assets::StateDump::Describe(
        pack.GetGameObject(), engine::assets::ComponentRegistry::Global());
    const nlohmann::json& fields = dump["components"]["AnimalsPack"];
    EXPECT_EQ(fields["Status"], "Repositioning");
    EXPECT_EQ(fields["_count"], 4);
    EXPECT_EQ(fields["_maxCount"], 100);
    EXPECT_EQ(fields["_animals"].size(), 4u);
    EXPECT_EQ(fields["_newPositions"].size(), 4u);
    EXPECT_EQ(fields["_dispersionCf"], 1.0);
}

}  // namespace
}  // namespace FloeRunner
