/*
 * Runs particle systems through the engine's frame loop and checks how many particles are alive,
 * where they are and whether the system is emitting, playing or paused. Make attaches a system to
 * a switched-off object, applies the test's settings and switches the object on; Frames then
 * advances the fixture's scene in 1/8 s steps. Expected counts follow from emission rate times
 * frame length and from the lifetime counted in frames. Tests that compare several cases or two
 * runs build a fresh scene and loop for each, so no particles or cycle time carry over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/AllocationCounter.h"

namespace engine::render {
namespace {

using core::GameObject;

// 1/8 s frames add up exactly, so cycle ends and lifetimes land on frame boundaries.
constexpr float kDt = 0.125f;

class ParticleSystemTest : public ::testing::Test {
protected:
    // Reseeding before each test gives it the same random sequence whichever tests ran earlier.
    void SetUp() override { core::Random::Seed(7); }

    // A system whose fields are set before it wakes (storage and playOnAwake are read then).
    ParticleSystem& Make(GameObject& object, const std::function<void(ParticleSystem&)>& setUp) {
        // The object must be off before AddComponent: on an active object the system would wake at
        // once, with default fields, and setUp would come too late for storage and playOnAwake.
        object.SetActive(false);
        ParticleSystem& system = object.AddComponent<ParticleSystem>();
        setUp(system);
        object.SetActive(true);
        return system;
    }
    ParticleSystem& Make(const std::function<void(ParticleSystem&)>& setUp) {
        return Make(scene.CreateGameObject("fx"), setUp);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            loop.RunFrame(kDt);
        }
    }

    // The loop is built from the scene, so the scene has to be declared first.
    core::Scene scene;
    core::FrameLoop loop{scene};
};

TEST_F(ParticleSystemTest, OneShotEmitsForItsDurationThenItsParticlesLiveOut) {
    ParticleSystem& fx = Make([](ParticleSystem& s) {
        s.looping = false;
        s.duration = 1.0f;
        s.emissionRate = 10.0f;
        s.startLifetime = 2.0f;
    });
    // Seven frames reach 0.875 s, one short of the 1 s duration. The eighth ends the cycle with 10
    // per second * 1 s = 10 particles, and the cycle time stays at the duration.
    Frames(7);
    EXPECT_TRUE(fx.IsEmitting());
    Frames(1);
    EXPECT_EQ(fx.ParticleCount(), 10);
    EXPECT_FALSE(fx.IsEmitting());
    EXPECT_FLOAT_EQ(fx.CycleTime(), 1.0f);

    // The last ones came out in the eighth frame and live 2 s = 16 frames more.
    for (int i = 0; i < 15; ++i) {
        const int before = fx.ParticleCount();
        Frames(1);
        EXPECT_LE(fx.ParticleCount(), before);
    }
    EXPECT_GT(fx.ParticleCount(), 0);
    // Playing outlasts emitting: it stays true while particles are alive and turns false in the
    // frame that removes the last one.
    EXPECT_TRUE(fx.IsPlaying());
    Frames(1);
    EXPECT_EQ(fx.ParticleCount(), 0);
    EXPECT_FALSE(fx.IsPlaying());
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutWithoutNewOnes) {
    ParticleSystem& fx = Make([](ParticleSystem& s) {
        s.emissionRate = 16.0f;
        s.startLifetime = 1.0f;
    });
    // 16 per second makes 2 particles a frame, and a life of 1 s is 8 frames, so the count levels
    // off at 2 * 8 = 16. Twelve frames are enough to get there, with as many dying as being born.
    Frames(12);
    ASSERT_EQ(fx.ParticleCount(), 16);
    fx.Stop();
    EXPECT_FALSE(fx.IsEmitting());
    // After Stop the 16 leave in the order they came, 2 a frame: seven frames bring the count to 2
    // and the eighth to 0.
    for (int i = 0; i < 7; ++i) {
        const int before = fx.ParticleCount();
        Frames(1);
        EXPECT_EQ(fx.ParticleCount(), before - 2);
        EXPECT_TRUE(fx.IsPlaying());
    }
    Frames(1);
    EXPECT_EQ(fx.ParticleCount(), 0);
    EXPECT_FALSE(fx.IsPlaying());
}

TEST_F(ParticleSystemTest, PauseFreezesEverythingAndPlayResumesWhereItWas) {
    ParticleSystem& fx = Make([](ParticleSystem& s) { s.emissionRate = 16.0f; });
    Frames(4);
    fx.Pause();
    // Particles() gives a view of the system's own storage, so the state at the pause is copied
    // out; comparing the view with itself later would prove nothing.
    const std::vector<Particle> frozen(fx.Particles().begin(), fx.Particles().end());
    const float time = fx.CycleTime();
    Frames(5);
    // A paused system still counts as playing but not as emitting, so IsPlaying alone does not
    // tell whether time advances.
    EXPECT_TRUE(fx.IsPaused());
    EXPECT_TRUE(fx.IsPlaying());
    EXPECT_FALSE(fx.IsEmitting());
    EXPECT_FLOAT_EQ(fx.CycleTime(), time);
    ASSERT_EQ(fx.ParticleCount(), static_cast<int>(frozen.size()));
    for (std::size_t i = 0; i < frozen.size(); ++i) {
        EXPECT_EQ(fx.Particles()[i].position, frozen[i].position);
        EXPECT_EQ(fx.Particles()[i].age, frozen[i].age);
    }

    fx.Play();
    EXPECT_FALSE(fx.IsPaused());
    // One frame after Play adds one dt and 2 particles (16 per second * 0.125 s). The five paused
    // frames are not made up for, or the time would jump by 0.75 s.
    Frames(1);
    EXPECT_FLOAT_EQ(fx.CycleTime(), time + kDt);
    EXPECT_EQ(fx.ParticleCount(), static_cast<int>(frozen.size()) + 2);
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimeAndAgainEachCycleWhenLooping) {
    // Looping, the count runs 2 after frame 1, 5 after frame 4, 7 after frame 9 (the first burst
    // of the second cycle) and 10 after frame 12. Without looping it stays at 5. The 10 s lifetime
    // keeps deaths out of these sums.
    struct Case {
        bool looping;
        int frames;
        int count;
    };
    // Bursts of 2 at 0 s and 3 at 0.45 s in 1 s cycles; the second fires in frame 4 ([0.375, 0.5)).
    for (const Case c : {Case{true, 1, 2}, Case{true, 3, 2}, Case{true, 4, 5}, Case{true, 8, 5},
                         Case{true, 9, 7}, Case{true, 12, 10}, Case{false, 12, 5}}) {
        core::Scene fresh;
        core::FrameLoop freshLoop(fresh);
        GameObject& object = fresh.CreateGameObject("fx");
        ParticleSystem& fx = Make(object, [&](ParticleSystem& s) {
            s.looping = c.looping;
            s.duration = 1.0f;
            s.emissionRate = 0.0f;
            s.bursts = {{0.0f, 2}, {0.45f, 3}};
            s.startLifetime = 10.0f;
        });
        for (int i = 0; i < c.frames; ++i) {
            freshLoop.RunFrame(kDt);
        }
        EXPECT_EQ(fx.ParticleCount(), c.count) << "looping " << c.looping << " x" << c.frames;
    }
}

TEST_F(ParticleSystemTest, MaxParticlesCapsTheLiveCount) {
    ParticleSystem& fx = Make([](ParticleSystem& s) {
        s.maxParticles = 5;
        s.bursts = {{0.0f, 20}};
        s.emissionRate = 100.0f;
    });
    // The burst of 20 fills the 5 places in the first frame, and the 12.5 particles a frame that
    // the rate asks for find no room after that.
    Frames(1);
    EXPECT_EQ(fx.ParticleCount(), 5);
    Frames(3);
    EXPECT_EQ(fx.ParticleCount(), 5);
    EXPECT_EQ(fx.Particles().size(), 5u);
}

TEST_F(ParticleSystemTest, MaxParticlesBeyondTheLimitIsCutWithAWarning) {
    // Found by fuzzing templates: storage for 2^31 particles ended the game.
    core::LogCapture log;
    ParticleSystem& fx = Make([](ParticleSystem& s) {
        s.maxParticles = 2147483647;
        s.bursts = {{0.0f, 2147483647}};
    });
    Frames(1);
    // The limit is written back to the public field, so code that reads maxParticles later sees
    // the number in force. The burst asks for as many as the field first held, which fills the
    // storage exactly to the limit.
    EXPECT_EQ(fx.maxParticles, ParticleSystem::kMaxParticles);
    EXPECT_EQ(fx.ParticleCount(), ParticleSystem::kMaxParticles);
    EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "maxParticles 2147483647 is above"));
}

TEST_F(ParticleSystemTest, GravityBendsThePathDown) {
    GameObject& object = scene.CreateGameObject("fx");
    object.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    ParticleSystem& fx = Make(object, [](ParticleSystem& s) {
        s.emissionRate = 0.0f;
        s.bursts = {{0.0f, 1}};
        s.startSpeed = 0.0f;
        s.gravityModifier = 1.0f;
        s.startLifetime = 10.0f;
    });
    Frames(1);  // emitted at the end of the first frame
    ASSERT_EQ(fx.ParticleCount(), 1);
    EXPECT_EQ(fx.Particles()[0].position, glm::vec3(1.0f, 2.0f, 3.0f));
    // The particle is one frame younger than the system, so four more frames give k = 4: velocity
    // -4.905 and y about 2 - 1.533 = 0.467. The sum 1 + 2 + 3 + 4 shows that velocity is updated
    // before position; the other order would give 0 + 1 + 2 + 3.
    Frames(4);
    // v after frame k is -9.81 k dt and y moves by v dt: y = 2 - 9.81 dt² (1 + 2 + 3 + 4).
    const Particle& p = fx.Particles()[0];
    EXPECT_NEAR(p.position.y, 2.0f - 9.81f * kDt * kDt * 10.0f, 1e-5f);
    EXPECT_NEAR(p.velocity.y, -9.81f * 4.0f * kDt, 1e-5f);
    EXPECT_FLOAT_EQ(p.position.x, 1.0f);
    EXPECT_FLOAT_EQ(p.position.z, 3.0f);
}

// Nothing that reads a system can tell whether its particles were moved every frame or only
// when looked at: on the same seed and uneven frame times, with a moving emitter, gravity, a
// burst and storage that fills up, a system read every frame and one read only at the end hold
// the same particles.
TEST_F(ParticleSystemTest, ParticlesReadOnlyAtTheEndMatchOnesReadEveryFrame) {
    // Each run reseeds and builds its own scene, so reading is the one difference between them. 40
    // per second * 0.7 s is 28 alive, and a burst of 5 pushes that past the 30 places, so the
    // full-storage path is covered. The five frame times add up to 0.2096 s, so 150 frames cover
    // about 6.3 s and several cycle ends.
    const auto run = [](bool readEveryFrame) {
        core::Random::Seed(7);
        core::Scene scene;
        core::FrameLoop loop{scene};
        GameObject& object = scene.CreateGameObject("fx");
        object.SetActive(false);
        ParticleSystem& fx = object.AddComponent<ParticleSystem>();
        fx.emissionRate = 40.0f;
        fx.bursts = {{0.3f, 5}};
        fx.duration = 1.0f;
        fx.gravityModifier = 0.5f;
        fx.startLifetime = 0.7f;
        fx.maxParticles = 30;
        object.SetActive(true);
        const float frameTimes[] = {0.01f, 0.05f, 0.0166f, 0.1f, 0.033f};
        for (int i = 0; i < 150; ++i) {
            object.GetTransform().SetPosition(glm::vec3(0.1f * static_cast<float>(i), 0.0f, 0.0f));
            loop.RunFrame(frameTimes[i % 5]);
            if (readEveryFrame) {
                // The call matters more than the bound: it makes the system bring its particles up
                // to date in this frame.
                EXPECT_LE(fx.ParticleCount(), 30);
            }
        }
        const std::span<const Particle> particles = fx.Particles();
        // Returned as a copy because the span points into a system that goes away with this
        // lambda's scene.
        return std::vector<Particle>(particles.begin(), particles.end());
    };
    const std::vector<Particle> everyFrame = run(true);
    const std::vector<Particle> atTheEnd = run(false);
    ASSERT_EQ(everyFrame.size(), atTheEnd.size());
    // Keeps the comparison from passing on empty or nearly empty lists.
    ASSERT_GT(everyFrame.size(), 10u);
    for (std::size_t i = 0; i < everyFrame.size(); ++i) {
        const Particle& a = everyFrame[i];
        const Particle& b = atTheEnd[i];
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(a.position[axis], b.position[axis], 1e-4f) << i;
            EXPECT_NEAR(a.velocity[axis], b.velocity[axis], 1e-4f) << i;
        }
        EXPECT_NEAR(a.age, b.age, 1e-5f) << i;
        EXPECT_NEAR(a.color.a, b.color.a, 1e-5f) << i;
    }
}

TEST_F(ParticleSystemTest, FadeOutLowersAlphaLinearlyOverTheLife) {
    ParticleSystem& fx = Make([](ParticleSystem& s) {
        s.emissionRate = 0.0f;
        s.bursts = {{0.0f, 1}};
        s.startColor = {1.0f, 0.5f, 0.2f, 0.8f};
        s.startLifetime = 1.0f;
    });
    Frames(5);  // emitted in the first frame, 4 frames old: half its life
    // Alpha is the start alpha times the life left: 0.8 * (1 - 0.5) = 0.4. Green is checked to
    // show that the other channels do not fade.
    EXPECT_FLOAT_EQ(fx.Particles()[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(fx.Particles()[0].color.g, 0.5f);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystemsOnlyWithChildren) {
    GameObject& parent = scene.CreateGameObject("parent");
    GameObject& child = scene.CreateGameObject("child", &parent.GetTransform());
    GameObject& grandchild = scene.CreateGameObject("grandchild", &child.GetTransform());
    // The child stays inactive for the whole test and has no system of its own. Play and Stop
    // therefore have to pass through an inactive object to reach the grandchild's system, which is
    // not active in the scene either.
    child.SetActive(false);
    auto idle = [](ParticleSystem& s) { s.playOnAwake = false; };
    ParticleSystem& top = Make(parent, idle);
    ParticleSystem& below = grandchild.AddComponent<ParticleSystem>();
    below.playOnAwake = false;

    top.Play(false);
    EXPECT_TRUE(top.IsEmitting());
    EXPECT_FALSE(below.IsEmitting());
    top.Play();
    EXPECT_TRUE(below.IsEmitting());
    top.Stop(false);
    EXPECT_FALSE(top.IsEmitting());
    EXPECT_TRUE(below.IsEmitting());
    top.Stop();
    EXPECT_FALSE(below.IsEmitting());
}

TEST_F(ParticleSystemTest, SetDurationMovesTheEndOfAOneShotCycle) {
    struct Case {
        float duration;
        int frames;
    };
    for (const Case c : {Case{0.5f, 4}, Case{2.0f, 16}}) {
        core::Scene fresh;
        core::FrameLoop freshLoop(fresh);
        ParticleSystem& fx = Make(fresh.CreateGameObject("fx"), [](ParticleSystem& s) {
            s.looping = false;
            s.duration = 1.0f;
        });
        // Called after the system has woken with a duration of 1 s, once shorter and once longer.
        // 0.5 s is 4 frames and 2 s is 16; one frame earlier the system must still be emitting.
        fx.SetDuration(c.duration);
        for (int i = 0; i < c.frames - 1; ++i) {
            freshLoop.RunFrame(kDt);
        }
        EXPECT_TRUE(fx.IsEmitting()) << c.duration;
        freshLoop.RunFrame(kDt);
        EXPECT_FALSE(fx.IsEmitting()) << c.duration;
        EXPECT_FLOAT_EQ(fx.CycleTime(), c.duration);
    }
}

TEST_F(ParticleSystemTest, SteadyRunningAllocatesNothing) {
    Make([](ParticleSystem& s) {
        s.emissionRate = 200.0f;
        s.bursts = {{0.0f, 30}, {0.5f, 30}};
        s.duration = 1.0f;
        s.maxParticles = 150;
        s.gravityModifier = 0.5f;
        s.shapeRadius = 0.5f;
    });
    // These frames cover 1.25 s, past the first cycle end and both bursts, so the 150 places are
    // full before counting starts. The 200 counted frames last about 3.3 s and cross further cycle
    // ends and bursts.
    Frames(10);
    floerunner::testing::AllocationCounter counter;
    for (int i = 0; i < 200; ++i) {
        loop.RunFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace engine::render
