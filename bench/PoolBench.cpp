#include <benchmark/benchmark.h>

#include <vector>

#include <glm/vec3.hpp>

#include "bench/GameBenchRun.h"
#include "bench/SteadyFrames.h"
#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/run/RunContext.h"
#include "game/flow/GameManager.h"
#include "game/pool/ObjectsPool.h"
#include "game/pool/PoolingObject.h"

namespace {

using FloeRunner::ObjectsPool;
using FloeRunner::ObjectType;
using FloeRunner::PoolingObject;

constexpr int kPieces = 400;

// Every frame hands out a full cell of ice pieces and takes them all back, as a burst of broken
// plates whose pieces come back at once would; by the piece (`byFours` false) or four at a time
// through CreateObjects, as the ice field asks for them.
class Churn final : public engine::core::Component {
public:
    explicit Churn(bool byFours) : _byFours(byFours) { _pieces.reserve(kPieces); }

protected:
    void Update() override {
        ObjectsPool& pool = ObjectsPool::Instance(GetScene());
        _pieces.clear();
        for (int i = 0; i < kPieces; ++i) {
            if (!_byFours) {
                const glm::vec3 at(static_cast<float>(i % 20), 0.0f, static_cast<float>(i / 20));
                _pieces.push_back(pool.CreateObject(ObjectType::SmallIceTriangle, at));
            } else if (i % 4 == 0) {
                pool.CreateObjects(ObjectType::SmallIceTriangle, 4, nullptr, _pieces);
            }
        }
        for (PoolingObject* piece : _pieces) {
            pool.ReturnToPool(*piece);
        }
    }

private:
    bool _byFours;
    std::vector<PoolingObject*> _pieces;
};

void BM_PoolChurn(benchmark::State& state) {
    floerunner::bench::GameBenchRun game("pool-bench");
    engine::run::RunContext& run = game.Run();
    FloeRunner::GameManager::Instance(run.Scene());
    run.Scene().CreateGameObject("Churn").AddComponent<Churn>(state.range(0) != 0);
    // The warm-up frames make the copies.
    floerunner::bench::RunSteadyFrames(state, run.Loop());
    state.counters["copies"] =
        ObjectsPool::Current()->Cell(ObjectType::SmallIceTriangle)->TotalCount();
}
BENCHMARK(BM_PoolChurn)
    ->ArgName("byFours")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
