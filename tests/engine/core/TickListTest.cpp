/*
 * Checks which components a scene calls in a stage of the frame, and in what order, while they are
 * switched off and on, moved or destroyed. The expectations add up to three rules. A stage in
 * which a component fell back on the base hook is not called again for it. Components tick in the
 * order in which they woke, not that in which they came back. A change made during Update acts at
 * once on a component that leaves, but one that joins waits for the next stage.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/Probe.h"

namespace engine::core {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::Probe;

// Ticks only the stages in its mask; for the others it falls back on the base hook, which is what
// a class that does not override a stage gets. Counting the calls shows what the scene still calls.
class Selective final : public Component {
public:
    // Bit n belongs to index n of calls, so kLate = 4 goes with calls[2].
    enum : unsigned { kFixed = 1, kUpdate = 2, kLate = 4 };
    Selective(std::vector<std::string>& journal, std::string name, unsigned mask)
        : _journal(&journal), _name(std::move(name)), _mask(mask) {}

    std::array<int, 3> calls{};

protected:
    void FixedUpdate() override {
        if (FallsBack(0, kFixed, "FixedUpdate")) {
            // Reaching the base hook is how the scene learns that this stage is not overridden,
            // after which it leaves the component out of it.
            Component::FixedUpdate();
        }
    }
    void Update() override {
        if (FallsBack(1, kUpdate, "Update")) {
            Component::Update();
        }
    }
    void LateUpdate() override {
        if (FallsBack(2, kLate, "LateUpdate")) {
            Component::LateUpdate();
        }
    }

private:
    // Counts the call and journals it if this stage is ticked; true when it is not.
    bool FallsBack(int stage, unsigned bit, const char* hook) {
        // Counted before the mask is looked at, or the single call that ends in the base hook
        // would go unseen.
        ++calls[stage];
        if ((_mask & bit) == 0) {
            return true;
        }
        _journal->push_back(_name + "." + hook);
        return false;
    }
    std::vector<std::string>* _journal;
    std::string _name;
    unsigned _mask;
};

class TickListTest : public ::testing::Test {
protected:
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    // Outlives scene by being declared first, since probes write OnDestroy entries while the scene
    // is torn down.
    std::vector<std::string> journal;
    Scene scene;
    FrameLoop loop{scene};
};

TEST_F(TickListTest, AStageCallsOnlyComponentsThatOverrideIt) {
    struct Case {
        const char* name;
        unsigned mask;
    };
    const std::vector<Case> cases = {
        {"all", Selective::kFixed | Selective::kUpdate | Selective::kLate},
        {"fixed", Selective::kFixed},
        {"update", Selective::kUpdate},
        {"late", Selective::kLate},
        {"none", 0},
    };
    std::vector<Selective*> components;
    for (const Case& c : cases) {
        components.push_back(
            &scene.CreateGameObject(c.name).AddComponent<Selective>(journal, c.name, c.mask));
    }
    constexpr int kFrames = 3;
    for (int i = 0; i < kFrames; ++i) {
        loop.RunFrame(0.02f);  // one physics step a frame
    }
    // Disabling, deactivating and enabling again does not bring an idle stage back.
    for (Selective* s : components) {
        s->SetEnabled(false);
        s->GetGameObject().SetActive(false);
    }
    // With every component switched off, this frame adds no calls, so it is missing from the
    // expected counts.
    loop.RunFrame(0.02f);
    for (Selective* s : components) {
        s->GetGameObject().SetActive(true);
        s->SetEnabled(true);
    }
    Take();
    // The frame that tells: had enabling put idle stages back, their calls would read 2 instead of
    // 1.
    loop.RunFrame(0.02f);

    EXPECT_THAT(Take(), ElementsAre("all.FixedUpdate", "fixed.FixedUpdate", "all.Update",
                                    "update.Update", "all.LateUpdate", "late.LateUpdate"));
    const unsigned bits[] = {Selective::kFixed, Selective::kUpdate, Selective::kLate};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (int stage = 0; stage < 3; ++stage) {
            // A ticked stage was called in the 3 opening frames and in the last one, 4 in all; an
            // idle one only once, in the first frame.
            const int expected = (cases[i].mask & bits[stage]) != 0 ? kFrames + 1 : 1;
            EXPECT_EQ(components[i]->calls[stage], expected) << cases[i].name << " stage " << stage;
        }
    }
}

TEST_F(TickListTest, ComponentsBackInTheListsTickInCreationOrder) {
    GameObject& pool = scene.CreateGameObject("pool");
    std::vector<Probe*> probes;
    for (const char* name : {"a", "b", "c", "d"}) {
        probes.push_back(
            &scene.CreateGameObject(name, &pool.GetTransform()).AddComponent<Probe>(journal, name));
    }
    loop.RunFrame(0.001f);
    probes[0]->SetEnabled(false);
    probes[2]->GetGameObject().SetActive(false);
    probes[3]->SetEnabled(false);
    loop.RunFrame(0.001f);
    // With the pool inactive, the other three can be switched on in the order d, c, a without
    // ticking yet; activating it brings all four back at once, and they must still tick as a, b,
    // c, d.
    pool.SetActive(false);
    probes[3]->SetEnabled(true);
    probes[2]->GetGameObject().SetActive(true);
    probes[0]->SetEnabled(true);
    pool.SetActive(true);
    Take();
    loop.RunFrame(0.001f);
    EXPECT_THAT(Take(), ElementsAre("a.Update", "b.Update", "c.Update", "d.Update", "a.LateUpdate",
                                    "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"));
}

TEST_F(TickListTest, StartFollowsWakeOrderWhateverTheOrderOfEnabling) {
    auto add = [&](const char* name) -> Probe& {
        return scene.CreateGameObject(name).AddComponent<Probe>(journal, name);
    };
    Probe& a = add("a");
    Probe& b = add("b");
    Probe& starter = add("starter");
    Probe& c = add("c");
    Probe& d = add("d");
    for (Probe* p : {&a, &b, &c, &d}) {
        p->SetEnabled(false);
    }
    // Enabled during the start pass: "a" has been gone by and waits; "c" is still ahead.
    starter.onStart = [&] {
        c.SetEnabled(true);
        a.SetEnabled(true);
    };
    // Enabled in the reverse of wake order, d before b, and yet b must start first.
    d.SetEnabled(true);
    b.SetEnabled(true);
    Take();
    // a is enabled too late for this start pass and may not tick before it starts, so it is absent
    // from the whole frame.
    loop.RunFrame(0.001f);
    EXPECT_THAT(Take(), ElementsAre("b.Start", "starter.Start", "c.Start", "d.Start", "b.Update",
                                    "starter.Update", "c.Update", "d.Update", "b.LateUpdate",
                                    "starter.LateUpdate", "c.LateUpdate", "d.LateUpdate"));
    loop.RunFrame(0.001f);
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.Update", "b.Update", "starter.Update", "c.Update",
                                    "d.Update", "a.LateUpdate", "b.LateUpdate",
                                    "starter.LateUpdate", "c.LateUpdate", "d.LateUpdate"));
}

// As a pool's copies: woken, parked before they could start, then handed out in another order.
TEST_F(TickListTest, CopiesHandedOutInAnyOrderStartInWakeOrder) {
    std::vector<Probe*> copies;
    for (const char* name : {"a", "b", "c"}) {
        copies.push_back(&scene.CreateGameObject(name).AddComponent<Probe>(journal, name));
        // Parked straight after Awake, so Start is still owed when the copy is handed out.
        copies.back()->GetGameObject().SetActive(false);
    }
    loop.RunFrame(0.001f);
    // Activates c, then a, then b.
    for (int i : {2, 0, 1}) {
        copies[static_cast<std::size_t>(i)]->GetGameObject().SetActive(true);
    }
    Take();
    loop.RunFrame(0.001f);
    EXPECT_THAT(Take(), ElementsAre("a.Start", "b.Start", "c.Start", "a.Update", "b.Update",
                                    "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"));
}

// One object ("actor") acts on another ("target", under "holder") during its Update; "off" is an
// inactive object to reparent under.
struct MidFrame {
    // Tick order follows the order in which the probes are added, not the objects: target is made
    // before actor either way, yet a ticks first unless targetFirst is set.
    explicit MidFrame(bool targetFirst) {
        holder = &scene.CreateGameObject("holder");
        target = &scene.CreateGameObject("target", &holder->GetTransform());
        off = &scene.CreateGameObject("off");
        off->SetActive(false);
        if (targetFirst) {
            t = &target->AddComponent<Probe>(journal, "t");
        }
        a = &scene.CreateGameObject("actor").AddComponent<Probe>(journal, "a");
        if (!targetFirst) {
            t = &target->AddComponent<Probe>(journal, "t");
        }
    }
    std::vector<std::string> journal;
    Scene scene;
    FrameLoop loop{scene};
    // Objects and probes belong to the scene; target and t dangle once a case has destroyed them
    // and the frame has ended.
    GameObject* holder;
    GameObject* target;
    GameObject* off;
    Probe* a;
    Probe* t;
};

// Runs a table of changes, made by the actor during Update, through two frames. The frame of the
// change shows when it takes effect, the one after shows what lasts. In the row that enables a
// component which comes first, t has missed its turn in Update but takes its proper place, ahead
// of a, in LateUpdate; in the next frame it leads in both stages.
TEST(TickListMidFrameTest, ChangesDuringAStageKeepTheDocumentedOrderAndTiming) {
    using Action = std::function<void(MidFrame&)>;
    struct Case {
        const char* name;
        bool targetFirst;
        Action before;  // after both have started
        Action during;  // in the actor's Update
        std::vector<std::string> frame;
        std::vector<std::string> next;
    };
    const std::vector<std::string> both = {"a.Update", "t.Update", "a.LateUpdate", "t.LateUpdate"};
    const std::vector<std::string> actorOnly = {"a.Update", "a.LateUpdate"};
    // What joins during Update ticks from LateUpdate, the next stage that lists it.
    const std::vector<std::string> joinsLate = {"a.Update", "a.LateUpdate", "t.LateUpdate"};
    const Action nothing = [](MidFrame&) {};
    const Action disable = [](MidFrame& f) { f.t->SetEnabled(false); };
    const Action enable = [](MidFrame& f) { f.t->SetEnabled(true); };

    const std::vector<Case> cases = {
        {"disable", false, nothing, disable, actorOnly, actorOnly},
        {"deactivate", false, nothing, [](MidFrame& f) { f.target->SetActive(false); }, actorOnly,
         actorOnly},
        {"deactivate the parent", false, nothing, [](MidFrame& f) { f.holder->SetActive(false); },
         actorOnly, actorOnly},
        {"reparent under an inactive object", false, nothing,
         [](MidFrame& f) { f.target->GetTransform().SetParent(&f.off->GetTransform()); }, actorOnly,
         actorOnly},
        {"destroy the component",
         false,
         nothing,
         [](MidFrame& f) { f.scene.Destroy(*f.t); },
         {"a.Update", "a.LateUpdate", "t.OnDestroy"},
         actorOnly},
        {"destroy the object",
         false,
         nothing,
         [](MidFrame& f) { f.scene.Destroy(*f.target); },
         {"a.Update", "a.LateUpdate", "t.OnDestroy"},
         actorOnly},
        {"disable and enable again before its turn", false, nothing,
         [](MidFrame& f) {
             f.t->SetEnabled(false);
             f.t->SetEnabled(true);
         },
         both, both},
        {"enable", false, disable, enable, joinsLate, both},
        {"activate", false, [](MidFrame& f) { f.target->SetActive(false); },
         [](MidFrame& f) { f.target->SetActive(true); }, joinsLate, both},
        {"activate the parent", false, [](MidFrame& f) { f.holder->SetActive(false); },
         [](MidFrame& f) { f.holder->SetActive(true); }, joinsLate, both},
        {"reparent out of an inactive object", false,
         [](MidFrame& f) { f.target->GetTransform().SetParent(&f.off->GetTransform()); },
         [](MidFrame& f) { f.target->GetTransform().SetParent(nullptr); }, joinsLate, both},
        {"disable one that has ticked",
         true,
         nothing,
         disable,
         {"t.Update", "a.Update", "a.LateUpdate"},
         actorOnly},
        {"enable one that comes first",
         true,
         disable,
         enable,
         {"a.Update", "t.LateUpdate", "a.LateUpdate"},
         {"t.Update", "a.Update", "t.LateUpdate", "a.LateUpdate"}},
    };
    for (const Case& c : cases) {
        // New scene for each row, as many rows leave the target disabled, moved or destroyed.
        MidFrame f(c.targetFirst);
        // Brings both probes past Start before the change is set up.
        f.loop.RunFrame(0.001f);
        c.before(f);
        bool acted = false;
        f.a->onUpdate = [&] {
            // Acts in the first Update only; the following frame would otherwise repeat the
            // change, in some rows on a target already freed.
            if (!std::exchange(acted, true)) {
                c.during(f);
            }
        };
        f.journal.clear();
        f.loop.RunFrame(0.001f);
        // Empties the journal as it is read, so the check below sees the next frame alone.
        EXPECT_THAT(std::exchange(f.journal, {}), ElementsAreArray(c.frame)) << c.name;
        f.loop.RunFrame(0.001f);
        EXPECT_THAT(f.journal, ElementsAreArray(c.next)) << c.name << ", next frame";
    }
}

TEST(TickListMidFrameTest, EnabledDuringAPhysicsStepTicksFromTheNextStep) {
    MidFrame f(false);
    // Both start here, and 1 ms holds no step, so fixedUpdates is still 0 and the action below
    // fires in the first of the two steps.
    f.loop.RunFrame(0.001f);
    f.t->SetEnabled(false);
    f.a->onFixedUpdate = [&] {
        if (f.a->fixedUpdates == 1) {
            f.t->SetEnabled(true);
        }
    };
    f.journal.clear();
    f.loop.RunFrame(0.04f);  // two steps
    // t misses step one, where it was enabled, and joins in step two; Update comes later in the
    // frame and so already includes it.
    EXPECT_THAT(f.journal, ElementsAre("a.FixedUpdate", "a.FixedUpdate", "t.FixedUpdate",
                                       "a.Update", "t.Update", "a.LateUpdate", "t.LateUpdate"));
}

}  // namespace
}  // namespace engine::core
