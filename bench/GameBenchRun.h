#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/ScratchFolder.h"
#include "game/GameSession.h"

namespace floerunner::bench {

/// A game session for one benchmark: headless, a data folder of its own (holding `settings`,
/// when given, as the stored settings), the repository's assets, a fixed seed, and `scene`
/// loaded (none by default).
class GameBenchRun {
public:
    explicit GameBenchRun(const std::string& name, const std::string& scene = {},
                          const std::string& settings = {})
        : _data(name), _session(OptionsFor(_data, scene, settings)) {}

    FloeRunner::GameSession& Session() { return _session; }
    engine::run::RunContext& Run() { return _session.Run(); }

private:
    static FloeRunner::GameSession::Options OptionsFor(const ScratchFolder& data,
                                                       const std::string& scene,
                                                       const std::string& settings) {
        if (!settings.empty()) {
            std::ofstream(data.Path() / "settings.json") << settings;
        }
        FloeRunner::GameSession::Options options;
        options.dataDir = data.Path();
        options.builtInAssets =
            std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
        options.seed = 1;
        options.scene = scene;
        return options;
    }

    ScratchFolder _data;  // before the session, which keeps its files there
    FloeRunner::GameSession _session;
};

}  // namespace floerunner::bench
