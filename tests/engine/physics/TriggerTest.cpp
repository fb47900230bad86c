/*
 * Checks which trigger hooks are delivered, to whom and in which order, as colliders move, grow,
 * turn, are disabled or are destroyed. Recorder components on the objects write to one shared
 * journal, and each test compares the journal of a single physics step with the expected lines. An
 * overlap should give both sides one Enter, then a Stay for each further step, then one Exit.
 * Pairs, and the two sides within a pair, are expected in creation order, so the order in which a
 * test makes its objects is part of its expectation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTest.h"

namespace engine::physics {
namespace {

using Journal = std::vector<std::string>;

/// Writes "<own object>.<Enter|Stay|Exit>(<other object>)" for every trigger hook it receives.
class Recorder : public core::Component {
public:
    explicit Recorder(Journal& journal) : _journal(&journal) {}

protected:
    void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }

private:
    void Note(const char* hook, Collider& other) {
        _journal->push_back(GetGameObject().Name() + "." + hook + "(" +
                            other.GetGameObject().Name() + ")");
    }
    // Not owned. The recorders of a test share one journal, which is what makes the order between
    // different objects visible.
    Journal* _journal;
};

class TriggerTest : public PhysicsTest {
protected:
    // Objects made earlier come first in the expected journals, so reordering calls to this
    // changes what a test must expect.
    template <class C>
    C& Make(const std::string& name, const glm::vec3& position, bool trigger) {
        core::GameObject& object = scene.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Recorder>(journal);
        C& collider = object.AddComponent<C>();
        collider.SetTrigger(trigger);
        return collider;
    }

    /// Runs one frame (one physics step) and returns what it delivered.
    Journal Frame() {
        // Cleared first, so lines written between frames, such as exits from EndContacts, are
        // dropped unless the test reads the journal before calling this.
        journal.clear();
        loop.RunFrame(kStep);
        return journal;
    }

    Journal journal;
};

TEST_F(TriggerTest, ABoxTriggerMovedThroughAStillBoxEntersStaysAndExits) {
    Make<BoxCollider>("wall", glm::vec3(0.0f), false);
    BoxCollider& mover = Make<BoxCollider>("mover", glm::vec3(-3, 0, 0), true);
    const Journal enter{"wall.Enter(mover)", "mover.Enter(wall)"};
    const Journal stay{"wall.Stay(mover)", "mover.Stay(wall)"};
    const Journal exit{"wall.Exit(mover)", "mover.Exit(wall)"};
    // Each box reaches 0.5 from its centre, so they overlap while |x| is below 1: at -0.8 by 0.2,
    // at 3.0 not at all. The last rows check that an exit is not repeated and that coming back is
    // a new Enter, not a Stay.
    const struct {
        float x;
        Journal expected;
    } frames[] = {{-3.0f, {}},  {-0.8f, enter}, {0.0f, stay}, {0.8f, stay},
                  {3.0f, exit}, {3.0f, {}},     {0.5f, enter}};
    for (const auto& frame : frames) {
        mover.GetTransform().SetPosition(glm::vec3(frame.x, 0, 0));
        EXPECT_EQ(Frame(), frame.expected) << "at x = " << frame.x;
    }
}

TEST_F(TriggerTest, TakingAColliderAwayMidOverlapEndsWithOneExit) {
    // Disabling and deactivating leave the mover's recorder alive, so both sides hear the exit.
    // After destruction only the wall is left to hear it.
    const struct {
        const char* how;
        std::function<void(BoxCollider&, core::Scene&)> takeAway;
        Journal expected;
    } cases[] = {
        {"disable the collider",
         [](BoxCollider& c, core::Scene&) { c.SetEnabled(false); },
         {"wall.Exit(mover)", "mover.Exit(wall)"}},
        {"deactivate the object",
         [](BoxCollider& c, core::Scene&) { c.GetGameObject().SetActive(false); },
         {"wall.Exit(mover)", "mover.Exit(wall)"}},
        {"destroy the object",
         [](BoxCollider& c, core::Scene& s) { s.Destroy(c.GetGameObject()); },
         {"wall.Exit(mover)"}},
    };
    for (const auto& c : cases) {
        core::Scene& sceneRef = scene;
        Make<BoxCollider>("wall", glm::vec3(0.0f), false);
        BoxCollider& mover = Make<BoxCollider>("mover", glm::vec3(0.2f, 0, 0), true);
        EXPECT_EQ(Frame(), (Journal{"wall.Enter(mover)", "mover.Enter(wall)"})) << c.how;
        c.takeAway(mover, sceneRef);
        EXPECT_EQ(Frame(), c.expected) << c.how;
        EXPECT_EQ(Frame(), Journal{}) << c.how;
        EXPECT_EQ(Frame(), Journal{}) << c.how;
        // The cases share one scene and world. The frame after the Destroy calls lets them take
        // effect, and the collider count confirms that nothing leaks into the next case.
        for (core::GameObject* root : scene.Roots()) {
            scene.Destroy(*root);
        }
        Frame();
        ASSERT_EQ(world.ColliderCount(), 0) << c.how;
    }
}

TEST_F(TriggerTest, AnObjectDestroyedAtTheEndOfTheFrameGivesTheOtherSideAnExit) {
    Make<BoxCollider>("wall", glm::vec3(0.0f), true);
    BoxCollider& mover = Make<BoxCollider>("mover", glm::vec3(0.2f, 0, 0), false);
    Frame();
    scene.Destroy(mover.GetGameObject());
    // Cleared after Destroy and before the flush, so the exit found below can only come from
    // freeing the object, without a physics step.
    journal.clear();
    scene.FlushDestroyed();  // the collider leaves the world as it is freed
    EXPECT_EQ(journal, Journal{"wall.Exit(mover)"});
    EXPECT_EQ(world.ColliderCount(), 1);
    EXPECT_EQ(Frame(), Journal{});
}

// A reused object (parked and handed out again in one frame) must not carry its contacts over.
TEST_F(TriggerTest, EndingAnObjectsContactsExitsAtOnceAndTheNextStepEntersAgain) {
    Make<BoxCollider>("wall", glm::vec3(0.0f), false);
    BoxCollider& mover = Make<BoxCollider>("mover", glm::vec3(0.2f, 0, 0), true);
    // As a child of mover, part belongs to the tree whose contacts are ended. That makes three
    // pairs, wall with mover, wall with part and mover with part, and two lines for each.
    core::GameObject& part = scene.CreateGameObject("part", &mover.GetTransform());
    part.AddComponent<Recorder>(journal);
    part.AddComponent<BoxCollider>().SetTrigger(true);
    Frame();
    journal.clear();
    world.EndContacts(mover.GetGameObject());
    // Every pair of the tree ends, the one inside it too, and starts again at the next step.
    EXPECT_EQ(journal, (Journal{"wall.Exit(mover)", "mover.Exit(wall)", "wall.Exit(part)",
                                "part.Exit(wall)", "mover.Exit(part)", "part.Exit(mover)"}));
    EXPECT_EQ(Frame(), (Journal{"wall.Enter(mover)", "mover.Enter(wall)", "wall.Enter(part)",
                                "part.Enter(wall)", "mover.Enter(part)", "part.Enter(mover)"}));
}

// Ends the contacts of its own object from inside a trigger hook, as a piece returned to the
// pool by what it touched would.
class EndsOwnContacts : public core::Component {
protected:
    // Runs while the step is still delivering its hooks, so EndContacts is called with other pairs
    // of the same step yet to be told.
    void OnTriggerEnter(Collider&) override {
        PhysicsWorld::Current()->EndContacts(GetGameObject());
    }
};

TEST_F(TriggerTest, ContactsEndedDuringAStepEndAfterItsDeliveries) {
    Make<BoxCollider>("wall", glm::vec3(0.0f), false);
    BoxCollider& mover = Make<BoxCollider>("mover", glm::vec3(0.2f, 0, 0), true);
    Make<BoxCollider>("other", glm::vec3(0.0f, 0.1f, 0.0f), true);
    // The mover enters both wall and other in this step, so EndContacts is called twice, yet each
    // exit must appear once.
    mover.GetGameObject().AddComponent<EndsOwnContacts>();
    const Journal entered = Frame();
    // The pair of wall and other does not involve the mover: its Enter must still arrive, and the
    // next frame must continue it with a Stay, while the mover's pairs enter anew.
    EXPECT_EQ(std::count(entered.begin(), entered.end(), "wall.Enter(other)"), 1);
    EXPECT_EQ(std::count(entered.begin(), entered.end(), "mover.Exit(wall)"), 1);
    EXPECT_EQ(std::count(entered.begin(), entered.end(), "other.Exit(mover)"), 1);
    const Journal next = Frame();
    EXPECT_EQ(std::count(next.begin(), next.end(), "wall.Stay(other)"), 1);
    EXPECT_EQ(std::count(next.begin(), next.end(), "mover.Enter(wall)"), 1);
}

TEST_F(TriggerTest, AGrowingSphereTouchesFromTheNextStep) {
    Make<BoxCollider>("wall", glm::vec3(0.0f), false);
    // The wall's face is at 0.5, so the gap from the ball's centre is 0.7. A radius of 0.8 closes
    // it and 0.6 opens it again, without the ball moving.
    SphereCollider& ball = Make<SphereCollider>("ball", glm::vec3(1.2f, 0, 0), true);
    EXPECT_EQ(Frame(), Journal{});
    ball.SetRadius(0.8f);
    EXPECT_EQ(Frame(), (Journal{"wall.Enter(ball)", "ball.Enter(wall)"}));
    ball.SetRadius(0.6f);
    EXPECT_EQ(Frame(), (Journal{"wall.Exit(ball)", "ball.Exit(wall)"}));
}

// Colliders at rest are not placed again each step; one that a parent moves, or whose box
// grows, after many still steps is where its transform says from the next step.
TEST_F(TriggerTest, AColliderAtRestThatMovesOrGrowsTouchesFromTheNextStep) {
    Make<BoxCollider>("wall", glm::vec3(0.0f), false);
    BoxCollider& box = Make<BoxCollider>("box", glm::vec3(0, 0, 3), true);
    core::GameObject& holder = scene.CreateGameObject("holder");
    box.GetTransform().SetParent(&holder.GetTransform());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Frame(), Journal{});
    }
    // Only the parent moves: the box goes from z = 3 to 0.8, less than the 1.0 at which the faces
    // would meet. At -5.0 it sits at z = -2, clear of the wall.
    holder.GetTransform().SetPosition(glm::vec3(0, 0, -2.2f));
    EXPECT_EQ(Frame(), (Journal{"wall.Enter(box)", "box.Enter(wall)"}));
    EXPECT_EQ(Frame(), (Journal{"wall.Stay(box)", "box.Stay(wall)"}));
    holder.GetTransform().SetPosition(glm::vec3(0, 0, -5.0f));
    EXPECT_EQ(Frame(), (Journal{"wall.Exit(box)", "box.Exit(wall)"}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Frame(), Journal{});
    }
    // The half depth becomes 2.25, so from z = -2 the box reaches 0.25 and passes into the wall,
    // again without any movement.
    box.SetSize(glm::vec3(1, 1, 4.5f));
    EXPECT_EQ(Frame(), (Journal{"wall.Enter(box)", "box.Enter(wall)"}));
}

TEST_F(TriggerTest, OnlyRealContactCountsNotOverlappingBounds) {
    // The wall's corner is at (0.5, 0.5). A sphere at 0.9 is about 0.57 from it, out of reach, and
    // at 0.8 about 0.42, within reach. The box turned by 45 degrees has a face 0.5 from its centre
    // toward the wall's edge: at 0.95 the edge is about 0.64 away, at 0.8 about 0.42.
    const struct {
        const char* what;
        bool sphere;
        glm::vec3 position;
        bool touches;
    } cases[] = {
        {"sphere by the corner, inside the bounds", true, {0.9f, 0.9f, 0.0f}, false},
        {"sphere over the corner", true, {0.8f, 0.8f, 0.0f}, true},
        {"sphere against a face", true, {0.95f, 0.0f, 0.0f}, true},
        {"turned box by the edge, inside the bounds", false, {0.95f, 0.0f, 0.95f}, false},
        {"turned box over the edge", false, {0.8f, 0.0f, 0.8f}, true},
    };
    for (const auto& c : cases) {
        Make<BoxCollider>("wall", glm::vec3(0.0f), false);
        Collider* other = nullptr;
        if (c.sphere) {
            other = &Make<SphereCollider>("other", c.position, true);
        } else {
            other = &Make<BoxCollider>("other", c.position, true);
            other->GetTransform().SetEulerAngles(glm::vec3(0, 45, 0));
        }
        const Aabb wall{glm::vec3(-0.5f), glm::vec3(0.5f)};
        const Aabb bounds = other->Bounds();
        // Each case needs overlapping bounds, or a miss would say nothing about the test of the
        // actual shapes.
        ASSERT_TRUE(glm::all(glm::lessThan(bounds.min, wall.max)) &&
                    glm::all(glm::greaterThan(bounds.max, wall.min)))
            << c.what;
        // One Enter for each side makes two lines.
        EXPECT_EQ(Frame().size(), c.touches ? 2u : 0u) << c.what;
        for (core::GameObject* root : scene.Roots()) {
            scene.Destroy(*root);
        }
        Frame();
    }
}

// The pairs are ordered by their earlier object and then by the later one, whatever the shape and
// whether or not it is a trigger. The widest pair, b and c, is 0.6 apart and still overlaps.
TEST_F(TriggerTest, StaticAndMovingObjectsAllPairAndPairsComeInCreationOrder) {
    Make<SphereCollider>("a", glm::vec3(0.0f), true);
    Make<BoxCollider>("b", glm::vec3(0.3f, 0, 0), false);
    Make<BoxCollider>("c", glm::vec3(-0.3f, 0, 0), true);
    EXPECT_EQ(Frame(), (Journal{"a.Enter(b)", "b.Enter(a)", "a.Enter(c)", "c.Enter(a)",
                                "b.Enter(c)", "c.Enter(b)"}));
}

}  // namespace
}  // namespace engine::physics
