/*
 * Drives the object pool through its public calls and checks which copy comes out, in what order
 * and in what state. A test takes copies with CreateObject or CreateObjects, gives them back with
 * ReturnToPool or ReturnAllObjectsToPool, then compares addresses and the counts of the kind's
 * cell. Idle copies wait on a stack per kind, while copies in use stand in a list from oldest to
 * newest. The pool comes into being on the first Pool() call, so a template change has to be
 * written before it. A destroyed object is freed by the next frame, after which pointers to it
 * must not be followed.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/pool/ObjectsPool.h"
#include "game/pool/PoolingObject.h"
#include "tests/game/pool/PoolTest.h"
#include "tests/support/AllocationCounter.h"

namespace FloeRunner {
namespace {

using engine::core::GameObject;
using engine::core::LogLevel;
using engine::core::Ref;

class ObjectsPoolTest : public testing::PoolTest {
protected:
    // The iceberg fragments fall; high up they stay handed out for the few frames of a test.
    static glm::vec3 High(float x) { return {x, 500.0f, 0.0f}; }
    // Dereferences the result unchecked, so it suits calls that must succeed. The kind has a
    // maximum of 4: a fifth call with nothing returned in between gives back the first fragment,
    // moved, instead of a new one.
    PoolingObject& Fragment(float x) {
        return *Pool().CreateObject(ObjectType::BigIcebergPart, High(x));
    }
    // Copies the cell's list of handed-out objects into plain pointers, oldest first, so that one
    // vector comparison checks membership and order together. The pointers own nothing.
    std::vector<PoolingObject*> Handed(ObjectType type) {
        std::vector<PoolingObject*> objects;
        for (const Ref<PoolingObject>& ref : CellOf(type).ExistingObjects()) {
            objects.push_back(ref.Get());
        }
        return objects;
    }
};

TEST_F(ObjectsPoolTest, InstanceMakesOnePoolObjectAtTheOriginWithACellPerKind) {
    // Has to come before the first Pool() call, which would create the pool through Instance.
    EXPECT_EQ(ObjectsPool::Current(), nullptr);
    ObjectsPool& pool = Pool();
    EXPECT_EQ(ObjectsPool::Current(), &pool);
    EXPECT_EQ(&Pool(), &pool);
    EXPECT_EQ(pool.GetGameObject().Name(), "ObjectsPool");
    EXPECT_EQ(pool.GetTransform().Parent(), nullptr);
    EXPECT_EQ(pool.GetTransform().Position(), glm::vec3(0.0f));
    // Each comparison adds 0 or 1, so a second pool object made by the repeated Instance calls
    // would give 2.
    int named = 0;
    for (const auto& object : scene.Objects()) {
        named += object->Name() == "ObjectsPool";
    }
    EXPECT_EQ(named, 1);
    struct Expected {
        ObjectType type;
        int max;
    };
    // The maximum of 4 for the fragments is what lets the later tests fill a cell with four calls.
    for (const Expected& e :
         {Expected{ObjectType::SmallIceTriangle, 400}, Expected{ObjectType::Penguin, 250},
          Expected{ObjectType::BigIcebergPart, 4}, Expected{ObjectType::SmallIcebergPart, 4}}) {
        ASSERT_NE(pool.Cell(e.type), nullptr);
        EXPECT_EQ(pool.Cell(e.type)->MaxObjectsCount(), e.max);
        // Loading a template makes no copy yet; copies come with the first request or with
        // Reserve.
        EXPECT_EQ(pool.Cell(e.type)->TotalCount(), 0);
    }
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Prefabs/"));  // every template loads
}

TEST_F(ObjectsPoolTest, CreateObjectsOnAFreshPoolMakesActivatedCopiesInOrder) {
    GameObject& owner = Holder();
    const auto objects = Pool().CreateObjects(ObjectType::Penguin, 3, &owner);
    ASSERT_TRUE(objects.has_value());
    ASSERT_EQ(objects->size(), 3u);
    EXPECT_NE((*objects)[0], (*objects)[1]);
    EXPECT_NE((*objects)[1], (*objects)[2]);
    for (PoolingObject* object : *objects) {
        EXPECT_EQ(object->Type(), ObjectType::Penguin);
        EXPECT_EQ(object->Owner(), &owner);
        EXPECT_FALSE(object->WaitInPool());
        EXPECT_TRUE(object->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(object->GetTransform().Parent(), &Pool().GetTransform());
        // No frame has run since the hand-out, so the five seconds are untouched and can be
        // compared exactly.
        EXPECT_EQ(object->Timer(), 5.0f);
    }
    EXPECT_EQ(CellOf(ObjectType::Penguin).TotalCount(), 3);
    EXPECT_EQ(CellOf(ObjectType::Penguin).Count(), 0);
    EXPECT_EQ(Handed(ObjectType::Penguin), *objects);
}

TEST_F(ObjectsPoolTest, TheLastReturnedComesBackFirstActivatedForItsNewOwner) {
    GameObject& first = Holder("First");
    GameObject& second = Holder("Second");
    const auto objects = *Pool().CreateObjects(ObjectType::Penguin, 2, &first);
    Frames(64);  // a second of lifetime used
    Pool().ReturnToPool(*objects[0]);
    // Returned last, objects[1] lies on top of the stack and is the next to come out.
    Pool().ReturnToPool(*objects[1]);
    for (PoolingObject* object : objects) {
        EXPECT_TRUE(Parked(*object));
        EXPECT_EQ(object->GetTransform().Parent(), &Pool().GetTransform());
    }
    EXPECT_EQ(CellOf(ObjectType::Penguin).Count(), 2);
    EXPECT_TRUE(Handed(ObjectType::Penguin).empty());

    PoolingObject& again = Penguin(&second);
    EXPECT_EQ(&again, objects[1]);
    EXPECT_EQ(again.Owner(), &second);
    EXPECT_FALSE(again.WaitInPool());
    EXPECT_TRUE(again.GetGameObject().ActiveSelf());
    // The timers stood near 4 when the objects were returned, so a full 5 shows that coming off
    // the stack starts the lifetime again.
    EXPECT_EQ(again.Timer(), 5.0f);
    // Still 2: the request was met from the stack and no third copy was made.
    EXPECT_EQ(CellOf(ObjectType::Penguin).TotalCount(), 2);
    EXPECT_EQ(Handed(ObjectType::Penguin), std::vector<PoolingObject*>{objects[1]});
}

TEST_F(ObjectsPoolTest, ReturningTwiceWarnsOnceAndKeepsOneEntry) {
    PoolingObject& object = Penguin();
    Pool().ReturnToPool(object);
    EXPECT_EQ(log.Count(LogLevel::Warning, "object is already waiting in pool"), 0);
    Pool().ReturnToPool(object);
    EXPECT_EQ(log.Count(LogLevel::Warning, "object is already waiting in pool"), 1);
    EXPECT_EQ(CellOf(ObjectType::Penguin).Count(), 1);
    // The first request empties the stack and the second needs a new copy. Had the double return
    // pushed the object twice, both requests would get the same one.
    EXPECT_EQ(&Penguin(), &object);
    EXPECT_NE(&Penguin(), &object);  // it was on the stack once
}

TEST_F(ObjectsPoolTest, AListReturnSkipsIdleAndAbsentElementsSilently) {
    GameObject& owner = Holder();
    const auto objects = *Pool().CreateObjects(ObjectType::Penguin, 4, &owner);
    Pool().ReturnToPool(*objects[1]);
    scene.Destroy(objects[3]->GetGameObject());
    Frame();  // objects[3] is freed
    // One object in use, one already idle and two empty references, followed by another object in
    // use. The freed objects[3] is left out, since its pointer dangles by now.
    std::vector<Ref<PoolingObject>> crowd{objects[0], objects[1], nullptr, Ref<PoolingObject>()};
    crowd.emplace_back(objects[2]);
    // Drops earlier lines, so the check below covers the list return alone.
    log.Clear();
    Pool().ReturnToPool(crowd, ObjectType::Penguin);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(Parked(*objects[0]));
    EXPECT_TRUE(Parked(*objects[2]));
    // One was returned alone and two came from the list; the idle one was not pushed a second
    // time.
    EXPECT_EQ(CellOf(ObjectType::Penguin).Count(), 3);
    // Objects[2] went last, so it comes out first, then 0, then the one returned alone.
    EXPECT_EQ(&Penguin(), objects[2]);
    EXPECT_EQ(&Penguin(), objects[0]);
    EXPECT_EQ(&Penguin(), objects[1]);
}

TEST_F(ObjectsPoolTest, KindsWithoutACellAreRefusedWithTheirOwnLines) {
    // A value outside the four kinds that have cells, made by a cast because no enumerator gives
    // it.
    const auto unknown = static_cast<ObjectType>(7);
    EXPECT_EQ(Pool().CreateObject(unknown, glm::vec3(0.0f)), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "warning - wrong pool master call"));
    // The two create calls fail differently: a null pointer and an Info line for one object, an
    // empty optional and a Warning line for several. Callers have to check accordingly.
    EXPECT_FALSE(Pool().CreateObjects(unknown, 2, nullptr).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "wrong pooling object type"));
    PoolingObject& object = Penguin();
    // The object is a penguin and its cell exists, so the refusal comes from the type argument.
    // The object stays in use.
    Pool().ReturnToPool(std::vector<Ref<PoolingObject>>{&object}, unknown);
    EXPECT_EQ(log.Count(LogLevel::Info, "warning - wrong type of pooling object"), 1);
    EXPECT_FALSE(object.WaitInPool());
}

TEST_F(ObjectsPoolTest, AtTheMaximumTheOldestIsRecycledInPlaceWithItsLifetimeRunningOn) {
    GameObject& holder = Holder();
    std::vector<PoolingObject*> fragments;
    for (int i = 0; i < 4; ++i) {
        fragments.push_back(&Fragment(static_cast<float>(i)));
    }
    // Half a second passes, which leaves about 4.5 of the 5 seconds. A restarted timer would
    // therefore be visible after the recycling.
    Frames(32);
    const float timeLeft = fragments[0]->Timer();
    ASSERT_LT(timeLeft, 5.0f);
    // A foreign parent and a double scale stand for what a user may leave behind; recycling has to
    // undo both.
    fragments[0]->GetTransform().SetParent(&holder.GetTransform());
    fragments[0]->GetTransform().SetLocalScale(glm::vec3(2.0f));

    const glm::vec3 p(9.0f, 400.0f, 3.0f);
    PoolingObject* fifth = Pool().CreateObject(ObjectType::BigIcebergPart, p, &holder);
    EXPECT_EQ(fifth, fragments[0]);
    EXPECT_EQ(CellOf(ObjectType::BigIcebergPart).TotalCount(), 4);
    EXPECT_EQ(fifth->GetTransform().Position(), p);
    EXPECT_EQ(fifth->GetTransform().Parent(), &Pool().GetTransform());
    EXPECT_EQ(fifth->GetTransform().LocalScale(), glm::vec3(1.0f));  // cleared
    EXPECT_EQ(fifth->Owner(), &holder);
    // Unlike a copy from the stack, a recycled one keeps its remaining time, so it may go back to
    // the pool sooner than five seconds after this call.
    EXPECT_EQ(fifth->Timer(), timeLeft);
    // Recycling moves the object from the front of the list to the back, which makes fragments[1]
    // the next to be taken.
    EXPECT_EQ(
        Handed(ObjectType::BigIcebergPart),
        (std::vector<PoolingObject*>{fragments[1], fragments[2], fragments[3], fragments[0]}));
}

TEST_F(ObjectsPoolTest, ADestroyedOldestIsUncountedAndReplacedByANewCopy) {
    std::vector<PoolingObject*> fragments;
    for (int i = 0; i < 4; ++i) {
        fragments.push_back(&Fragment(static_cast<float>(i)));
    }
    // The cell still counts this fragment as the oldest of four. The next request has to notice
    // that it is gone.
    scene.Destroy(fragments[0]->GetGameObject());
    Frame();
    PoolingObject* fifth = Pool().CreateObject(ObjectType::BigIcebergPart, High(5.0f));
    ASSERT_NE(fifth, nullptr);
    // Starts at 1 because fragments[0] is freed: the new copy may get the same address, so
    // comparing the two would prove nothing.
    for (int i = 1; i < 4; ++i) {
        EXPECT_NE(fifth, fragments[i]);
    }
    EXPECT_EQ(CellOf(ObjectType::BigIcebergPart).TotalCount(), 4);  // 3, then the new copy
    EXPECT_EQ(Handed(ObjectType::BigIcebergPart),
              (std::vector<PoolingObject*>{fragments[1], fragments[2], fragments[3], fifth}));
}

TEST_F(ObjectsPoolTest, AnIdleCopyDestroyedOnTheStackIsSkippedAndUncounted) {
    PoolingObject& kept = Penguin();
    PoolingObject& lost = Penguin();
    Pool().ReturnToPool(kept);
    // Puts the copy that is about to be destroyed on top, so the next request meets it before the
    // live one.
    Pool().ReturnToPool(lost);
    scene.Destroy(lost.GetGameObject());
    Frame();
    EXPECT_EQ(&Penguin(), &kept);
    // Two copies were counted; skipping the destroyed one takes the count to 1, and handing out
    // the other does not change it.
    EXPECT_EQ(CellOf(ObjectType::Penguin).TotalCount(), 1);
}

TEST_F(ObjectsPoolTest, ReturnAllParksEverythingAndForgetsWhatIsGone) {
    const auto objects = *Pool().CreateObjects(ObjectType::Penguin, 4, nullptr);
    // Leaves the cell with one idle copy, one about to be destroyed and two in use, so the call
    // below meets each case.
    Pool().ReturnToPool(*objects[0]);
    scene.Destroy(objects[1]->GetGameObject());
    Frame();
    Pool().ReturnAllObjectsToPool();
    EXPECT_TRUE(Handed(ObjectType::Penguin).empty());
    EXPECT_EQ(CellOf(ObjectType::Penguin).Count(), 3);
    // The destroyed copy leaves the total as well, which would otherwise stay at 4 and bring the
    // maximum closer.
    EXPECT_EQ(CellOf(ObjectType::Penguin).TotalCount(), 3);
    // The stack is rebuilt from its own listing: the oldest idle entry comes out first.
    EXPECT_EQ(&Penguin(), objects[0]);
    EXPECT_EQ(&Penguin(), objects[2]);
    EXPECT_EQ(&Penguin(), objects[3]);
}

// Reserving makes idle copies up to the kind's maximum, and handing them all out afterwards
// makes none and allocates nothing.
TEST_F(ObjectsPoolTest, AReservedCellHandsItsCopiesOutWithoutAllocating) {
    // Asks for 10 where the maximum is 4, so the request is cut to 4.
    Pool().Reserve(ObjectType::BigIcebergPart, 10);
    ObjectsPool::PoolCell& cell = CellOf(ObjectType::BigIcebergPart);
    EXPECT_EQ(cell.TotalCount(), 4);
    EXPECT_EQ(cell.Count(), 4);
    Pool().Reserve(ObjectType::Penguin, 3);
    EXPECT_EQ(CellOf(ObjectType::Penguin).TotalCount(), 3);
    std::vector<PoolingObject*> handed;
    // Room for the 4 fragments and 3 penguins to come, so that growth of this vector is not
    // counted as an allocation of the pool.
    handed.reserve(8);
    // Created after the setup, just before the calls that are to be measured.
    floerunner::testing::AllocationCounter allocations;
    for (int i = 0; i < 4; ++i) {
        handed.push_back(&Fragment(static_cast<float>(i)));
    }
    // This overload writes into the caller's vector, so the call needs no result list of its own.
    Pool().CreateObjects(ObjectType::Penguin, 3, nullptr, handed);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(cell.TotalCount(), 4);
    EXPECT_EQ(cell.Count(), 0);
    EXPECT_EQ(CellOf(ObjectType::Penguin).TotalCount(), 3);
    for (const PoolingObject* object : handed) {
        EXPECT_TRUE(object->GetGameObject().ActiveSelf());
        EXPECT_FALSE(object->WaitInPool());
    }
}

TEST_F(ObjectsPoolTest, AnEffectHasOneInstanceThatARepeatMovesAndStartsOver) {
    const glm::vec3 first(1.0f, 0.0f, 10.0f);
    const glm::vec3 second(-2.0f, 0.0f, 30.0f);
    Pool().PlayEffect(first, EffectType::MultiplierEffect);
    // Lets the effect's clock move on, so that a cycle time of 0 after the second call proves a
    // restart.
    Frames(8);
    Pool().PlayEffect(second, EffectType::MultiplierEffect);
    std::vector<engine::render::ParticleSystem*> roots;
    // Looks at direct children alone: the root of an effect hangs right under the pool, and
    // systems nested inside it must not count as further instances.
    for (engine::core::Transform* child : Pool().GetTransform().Children()) {
        if (auto* system = child->GetGameObject().GetComponent<engine::render::ParticleSystem>()) {
            roots.push_back(system);
        }
    }
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->GetGameObject().Name(), "multiplierPE");
    EXPECT_EQ(roots[0]->GetTransform().Position(), second);
    EXPECT_TRUE(roots[0]->IsEmitting());
    EXPECT_EQ(roots[0]->CycleTime(), 0.0f);
    // The restart itself emits nothing that is checked here; the particles are expected once a
    // frame has run.
    Frame();
    EXPECT_GT(roots[0]->ParticleCount(), 0);
}

TEST_F(ObjectsPoolTest, APenguinTemplateWithoutItsPooledKindIsReportedByFile) {
    // The pool is not made yet, so it loads this one.
    overlay.Write("Prefabs/penguin.json",
                  R"({"name": "Wrong", "components": [{"type": "PoolingObject", )"
                  R"("_type": "BigIcebergPart"}]})");
    // The template is valid JSON with a pooled object of another kind, so the request fails on the
    // kind and makes no copy.
    EXPECT_FALSE(Pool().CreateObjects(ObjectType::Penguin, 2, nullptr).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "penguin.json: the root object needs a "
                             "PoolingObject of _type Penguin"));
    EXPECT_EQ(CellOf(ObjectType::Penguin).TotalCount(), 0);
    log.Clear();
    EXPECT_EQ(Pool().CreateObject(ObjectType::Penguin, glm::vec3(0.0f)), nullptr);
    EXPECT_TRUE(log.Lines().empty());  // reported once
}

}  // namespace
}  // namespace FloeRunner
