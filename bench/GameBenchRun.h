#pragma once

#include <filesystem>
#include <string>

#include "bench/ScratchFolder.h"
#include "engine/run/RunContext.h"
#include "game/GameRun.h"

namespace floerunner::bench {

/// A run of the game for one benchmark, as the app makes it: a data folder of its own, the
/// repository's assets, a fixed seed and the game's part begun. Its frame systems are the
/// benchmark's choice.
class GameBenchRun {
public:
    explicit GameBenchRun(const std::string& name) : _data(name), _run(SetupFor(_data)) {
        FloeRunner::GameRun::Begin(_run);
    }

    engine::run::RunContext& Run() { return _run; }

private:
    static engine::run::RunContext::Setup SetupFor(const ScratchFolder& data) {
        engine::run::RunContext::Setup setup;
        setup.dataDir = data.Path();
        setup.builtInAssets =
            std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
        setup.seed = 1;
        return setup;
    }

    ScratchFolder _data;  // before the run, which keeps its files there
    engine::run::RunContext _run;
};

}  // namespace floerunner::bench
