/*
 * Times the frames of a ship model that is kept in constant change. The benchmark builds a ship
 * with two box colliders, a hull child that carries an animator, and an animals pack, then hands
 * the frame loop to RunSteadyFrames, which runs a few frames untimed and then one per iteration.
 * The Helmsman component stands in for the player: its late update moves the model along the path
 * and at intervals asks for another shift and fill. It is also the ShipDeck that the model is
 * prepared with.
 */
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "bench/GameBenchRun.h"
#include "bench/SteadyFrames.h"
#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/run/RunContext.h"
#include "game/crowd/AnimalsPack.h"
#include "game/crowd/ShipDeck.h"
#include "game/flow/GameManager.h"
#include "game/ship/ShipModelController.h"

namespace {

using floerunner::bench::kFrameTime;

using FloeRunner::ShiftData;
using FloeRunner::ShipModelController;

// A new steering request this often, so that the ship is always shifting and turning.
constexpr int kFramesPerRequest = 10;

// Plays the player controller's part: runs the track and steers from edge to edge, and the crowd
// on deck fills and empties the ship, so that every frame moves, turns, rolls and widens it.
class Helmsman final : public engine::core::Component, public FloeRunner::ShipDeck {
public:
    FloeRunner::AnimalsPack* ShippingAnimalsPack() const override { return pack; }
    float DispersionCf() const override { return 0.25f; }

    ShipModelController* model = nullptr;
    FloeRunner::AnimalsPack* pack = nullptr;

protected:
    void LateUpdate() override {
        // The first request comes on the tenth call, which asks for shift 1 and fill 1; the
        // twentieth asks for shift -1 and fill 0, so a full swing takes 20 frames. The calls
        // between only move the model.
        if (++_frames % kFramesPerRequest == 0) {
            _right = !_right;
            model->ChangeShiftData(ShiftData(model->Shift(), _right ? 1.0f : -1.0f));
            model->SetFillParameter(_right ? 1.0f : 0.0f);
        }
        // The path advances by one unit in 60 frames, with the rotation left at identity.
        _pathPos.z += kFrameTime;
        model->Move(_pathPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), engine::core::Time::DeltaTime());
    }

private:
    int _frames = 0;
    bool _right = false;
    glm::vec3 _pathPos{0.0f};
};

void BM_ShipModelFrame(benchmark::State& state) {
    floerunner::bench::GameBenchRun game("ship-bench");
    engine::run::RunContext& run = game.Run();
    engine::core::Scene& scene = run.Scene();
    FloeRunner::GameManager& manager = FloeRunner::GameManager::Instance(scene);

    engine::core::GameObject& ship = scene.CreateGameObject("Ship");
    ship.AddComponent<engine::physics::BoxCollider>().SetSize(glm::vec3(1.0f, 0.8f, 3.0f));
    ship.AddComponent<engine::physics::BoxCollider>().SetSize(glm::vec3(0.5f, 0.4f, 1.0f));
    engine::core::GameObject& hull = scene.CreateGameObject("Hull");
    hull.GetTransform().SetParent(&ship.GetTransform());
    auto& animator = hull.AddComponent<engine::render::Animator>();
    animator.bindings.push_back({"Size", "scaleX", 1.0f, 2.0f});
    ShipModelController& model = ship.AddComponent<ShipModelController>();
    Helmsman& helmsman = ship.AddComponent<Helmsman>();
    // LateUpdate uses the model without a null check, so it must be set before the first frame
    // runs. The pack is set before Prepare receives the deck, so that ShippingAnimalsPack does not
    // return null there.
    helmsman.model = &model;
    helmsman.pack = &FloeRunner::AnimalsPack::Create(scene, 0, 100, &ship.GetTransform());
    model.Prepare(manager.PlayerSettings(), helmsman);
    model.ToStartPosition(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // Only the scene's ticks: no drawing, sound or physics.
    engine::core::FrameLoop loop(scene);
    floerunner::bench::RunSteadyFrames(state, loop);
    // Uses the ship's final position, so that the optimizer cannot treat it as an unneeded result.
    benchmark::DoNotOptimize(ship.GetTransform().Position());
}
BENCHMARK(BM_ShipModelFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
