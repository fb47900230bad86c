#include "app/BenchmarkRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include "app/SessionSetup.h"
#include "bot/Bot.h"
#include "game/GameSession.h"
#include "game/SessionError.h"
#include "game/flow/GameManager.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/BulletAllocationCounter.h"
#include "tests/support/ThreadCpuClock.h"
#include "tools/level_check/ScratchFolder.h"

namespace floerunner {

namespace {

using FloeRunner::GameManager;
using FloeRunner::GameSession;

// A run that never reaches its end window stops after an hour of game time.
constexpr double kLongestRun = 3600.0;

bool RunIsOn() {
    const GameManager* manager = GameManager::Current();
    return manager && manager->Status() == GameManager::GameStatus::SessionActive;
}

double At(const std::vector<double>& sorted, double share) {
    if (sorted.empty()) {
        return 0.0;
    }
    const auto index = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1));
    return sorted[index];
}

}  // namespace

BenchmarkRun::BenchmarkRun(Options options) : _options(std::move(options)) {}

int BenchmarkRun::Run(std::ostream& out) {
    // A data folder of its own unless one is given: the player's progress is neither read nor
    // changed.
    std::optional<tools::ScratchFolder> scratch;
    if (_options.dataDir.empty()) {
        try {
            scratch.emplace();
        } catch (const std::filesystem::filesystem_error& e) {
            std::fprintf(stderr, "floerunner: cannot make a scratch data folder: %s\n", e.what());
            return 2;
        }
    }
    Options asked = _options;
    asked.dataDir = scratch ? scratch->Path().string() : _options.dataDir;
    asked.headless = true;
    asked.screenshot.clear();
    asked.level = _options.level.value_or(0);
    asked.seed = _options.seed.value_or(1);
    GameSession::Options options = SessionSetup::For(asked);
    options.display =
        _options.draw ? GameSession::Display::Offscreen : GameSession::Display::Headless;
    options.drawEveryFrame = _options.draw;
    options.vsync = false;
    const float dt = _options.dt.value_or(1.0f / 60.0f);

    // Counting from before the session opens, so that its memory has one owner throughout.
    testing::BulletAllocationCounter bulletCounter;
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(options);
    } catch (const FloeRunner::SessionError& e) {
        std::fprintf(stderr, "floerunner: %s\n", e.what());
        return 2;
    }

    bot::Bot player(*session, bot::Bot::AtTheEnd::Stop);
    const int cap = _options.frames > 0 ? _options.frames
                                        : static_cast<int>(kLongestRun / static_cast<double>(dt));
    std::vector<double> frameTimes;
    frameTimes.reserve(static_cast<std::size_t>(std::min(cap, 1 << 20)));
    testing::AllocationCounter counter;
    std::size_t frames = 0;
    std::size_t newAllocations = 0;
    std::size_t newFrames = 0;
    std::size_t bulletAllocations = 0;
    std::size_t bulletFrames = 0;
    double drawCalls = 0.0;
    const auto wallStart = std::chrono::steady_clock::now();
    for (int frame = 0; frame < cap && !player.RunEnded(); ++frame) {
        player.BeforeFrame();
        const bool wasOn = RunIsOn();
        counter.Reset();
        bulletCounter.Reset();
        const double start = testing::ThreadCpuMicroseconds();
        session->Step(dt);
        const double took = testing::ThreadCpuMicroseconds() - start;
        const std::size_t allocated = counter.Count();
        const std::size_t bulletAllocated = bulletCounter.Count();
        // Steady: the run is on before and after the frame, so its start and end are not.
        if (wasOn && RunIsOn()) {
            newAllocations += allocated;
            newFrames += allocated > 0 ? 1 : 0;
            bulletAllocations += bulletAllocated;
            bulletFrames += bulletAllocated > 0 ? 1 : 0;
            frameTimes.push_back(took);
        }
        drawCalls += session->DrawCalls();
        ++frames;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    session->Close();

    const std::size_t steadyFrames = frameTimes.size();
    std::sort(frameTimes.begin(), frameTimes.end());
    const double median = At(frameTimes, 0.5);
    const double worst = frameTimes.empty() ? 0.0 : frameTimes.back();
    const double simulated = static_cast<double>(frames) * static_cast<double>(dt);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const bot::RunResult& result = player.Current();

    nlohmann::json report;
    report["level"] = *asked.level;
    report["seed"] = *asked.seed;
    report["dt"] = dt;
    report["frames"] = frames;
    report["simulated_seconds"] = simulated;
    report["wall_seconds"] = wall;
    report["sim_per_wall"] = wall > 0.0 ? simulated / wall : 0.0;
    report["frame_cpu_us"] = {{"median", median},
                              {"p99", At(frameTimes, 0.99)},
                              {"worst", worst},
                              {"worst_per_median", median > 0.0 ? worst / median : 0.0}};
    report["steady_frames"] = steadyFrames;
    report["steady_allocations"] = {{"new", newAllocations},
                                    {"new_frames", newFrames},
                                    {"bullet", bulletAllocations},
                                    {"bullet_frames", bulletFrames}};
    report["draw_calls_per_frame"] = _options.draw && frames > 0
                                         ? nlohmann::json(drawCalls / static_cast<double>(frames))
                                         : nlohmann::json(nullptr);
    report["peak_memory_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    report["result"] = {{"ended", result.ended},     {"won", result.won},
                        {"stars", result.stars},     {"crowd_at_finish", result.crowdAtFinish},
                        {"seconds", result.seconds}, {"hits", result.hits}};
    out << report.dump(2) << '\n';
    return 0;
}

}  // namespace floerunner
