/*
 * Turns several bot-played passes over one level into a single JSON report. Run fixes the level,
 * seed, display and frame time, calls Play once for each pass, then merges the passes: CPU time
 * frame by frame at its least, wall time from the fastest pass, and allocation counts at their
 * highest. Play opens a new session for each pass and measures around every Step. Frames count as
 * steady only while the run is active, and the steady figures leave the others out.
 */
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

// No current manager counts as not running, so this can be asked at any point of a session.
bool RunIsOn() {
    const GameManager* manager = GameManager::Current();
    return manager && manager->Status() == GameManager::GameStatus::SessionActive;
}

// Expects ascending values and a share from 0 to 1. The index is rounded down without
// interpolation: for 4 values, share 0.5 gives 1.5 and so index 1, the lower of the middle two.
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
    // The optional is declared outside this block so that the folder object outlives every pass.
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
    // Both are pinned because all passes share one data folder: without a level the stored
    // progress would choose it. The report also dereferences both.
    asked.level = _options.level.value_or(0);
    asked.seed = _options.seed.value_or(1);
    // For picks Offscreen only for a screenshot, which was cleared above, so the display is set
    // here from the draw option instead. Vsync is turned off by hand as well, since For enables it
    // whenever no frame time was given.
    GameSession::Options options = SessionSetup::For(asked);
    options.display =
        _options.draw ? GameSession::Display::Offscreen : GameSession::Display::Headless;
    options.drawEveryFrame = _options.draw;
    options.vsync = false;
    // The services' record files are for tests and reviews: the first line written to one costs
    // the frame tens of microseconds of file system, which a phone's services do not.
    options.serviceLogs = false;
    const float dt = _options.dt.value_or(1.0f / 60.0f);

    // A frame time of 0.5 s gives 7200 frames for the hour. The smallest one the command line
    // accepts, 0.0001 s, gives about 36 million, which still fits an int.
    const int cap = _options.frames > 0 ? _options.frames
                                        : static_cast<int>(kLongestRun / static_cast<double>(dt));
    std::vector<Pass> passes;
    // At least one pass is played, so passes.front() below is valid. A pass that cannot open its
    // session ends the whole benchmark without a report.
    for (int i = 0; i < std::max(_options.repeats, 1); ++i) {
        std::optional<Pass> pass = Play(options, dt, cap);
        if (!pass) {
            return 2;
        }
        passes.push_back(std::move(*pass));
    }

    // Each frame at its cheapest over the passes, which play the same frames: what the machine
    // did to one pass (another program, an interrupt) is not the game's.
    const Pass& first = passes.front();
    // Agreement means an equal number of frames, nothing finer.
    const bool agree = std::all_of(passes.begin(), passes.end(), [&](const Pass& pass) {
        return pass.frameTimes.size() == first.frameTimes.size();
    });
    std::vector<double> frameTimes;
    // Frames are matched by index: costs of 900, 700 and 800 in three passes count as 700. A pass
    // that ended earlier is left out for the frames it lacks, and the first pass decides which
    // frames are steady.
    for (std::size_t frame = 0; frame < first.frameTimes.size(); ++frame) {
        double least = first.frameTimes[frame];
        for (const Pass& pass : passes) {
            if (frame < pass.frameTimes.size()) {
                least = std::min(least, pass.frameTimes[frame]);
            }
        }
        if (first.steady[frame]) {
            frameTimes.push_back(least);
        }
    }
    const auto fastest = std::min_element(
        passes.begin(), passes.end(), [](const Pass& a, const Pass& b) { return a.wall < b.wall; });
    // Takes a member pointer so that one loop serves all four counters. Each is maximised by
    // itself, so the reported figures may come from different passes.
    const auto most = [&](std::size_t Pass::*count) {
        std::size_t highest = 0;
        for (const Pass& pass : passes) {
            highest = std::max(highest, pass.*count);
        }
        return highest;
    };

    const std::size_t steadyFrames = frameTimes.size();
    // At and back() below need ascending order; from here on an index no longer names a frame.
    std::sort(frameTimes.begin(), frameTimes.end());
    const double median = At(frameTimes, 0.5);
    const double worst = frameTimes.empty() ? 0.0 : frameTimes.back();
    const std::size_t frames = first.frameTimes.size();
    const double simulated = static_cast<double>(frames) * static_cast<double>(dt);
    const double wall = fastest->wall;
    // The peak covers the whole process, so it spans all passes rather than one.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const bot::RunResult& result = first.result;

    nlohmann::json report;
    report["level"] = *asked.level;
    report["seed"] = *asked.seed;
    report["dt"] = dt;
    report["repeats"] = passes.size();
    report["passes_agree"] = agree;
    report["frames"] = frames;
    report["simulated_seconds"] = simulated;
    report["wall_seconds"] = wall;
    report["sim_per_wall"] = wall > 0.0 ? simulated / wall : 0.0;
    // Chosen apart from the fastest pass, because a pass can be quickest overall yet not in its
    // steady frames.
    const auto steadiest =
        std::min_element(passes.begin(), passes.end(),
                         [](const Pass& a, const Pass& b) { return a.steadyWall < b.steadyWall; });
    // For example, 1800 steady frames at 1/60 s are 30 s of game; played in 0.5 s of wall time
    // they give 60. The guard covers a run with no steady frame, whose steady wall time is 0.
    report["steady_sim_per_wall"] = steadiest->steadyWall > 0.0
                                        ? static_cast<double>(frameTimes.size()) *
                                              static_cast<double>(dt) / steadiest->steadyWall
                                        : 0.0;
    report["frame_cpu_us"] = {{"median", median},
                              {"p99", At(frameTimes, 0.99)},
                              {"worst", worst},
                              {"worst_per_median", median > 0.0 ? worst / median : 0.0}};
    report["steady_frames"] = steadyFrames;
    report["steady_allocations"] = {{"new", most(&Pass::newAllocations)},
                                    {"new_frames", most(&Pass::newFrames)},
                                    {"bullet", most(&Pass::bulletAllocations)},
                                    {"bullet_frames", most(&Pass::bulletFrames)}};
    // Null rather than 0 when nothing was drawn, so that a reader can tell "not measured" from "no
    // draw calls".
    report["draw_calls_per_frame"] =
        _options.draw && frames > 0 ? nlohmann::json(first.drawCalls / static_cast<double>(frames))
                                    : nlohmann::json(nullptr);
    // Linux gives ru_maxrss in kibibytes, hence the single division.
    report["peak_memory_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    report["result"] = {{"ended", result.ended},     {"won", result.won},
                        {"stars", result.stars},     {"crowd_at_finish", result.crowdAtFinish},
                        {"seconds", result.seconds}, {"hits", result.hits}};
    out << report.dump(2) << '\n';
    return 0;
}

// Declaration order matters here: locals are destroyed in reverse, so the bot goes before the
// session it was given, and the session before the Bullet counter.
std::optional<BenchmarkRun::Pass> BenchmarkRun::Play(const GameSession::Options& options, float dt,
                                                     int cap) {
    // Counting from before the session opens, so that its memory has one owner throughout.
    testing::BulletAllocationCounter bulletCounter;
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(options);
    } catch (const FloeRunner::SessionError& e) {
        std::fprintf(stderr, "floerunner: %s\n", e.what());
        return std::nullopt;
    }

    bot::Bot player(*session, bot::Bot::AtTheEnd::Stop);
    Pass pass;
    // Room is taken up front so that the records seldom or never regrow during play; the limit of
    // 1048576 entries keeps a huge cap from reserving memory for frames that may not come.
    const auto room = static_cast<std::size_t>(std::min(cap, 1 << 20));
    pass.frameTimes.reserve(room);
    pass.steady.reserve(room);
    testing::AllocationCounter counter;
    const auto wallStart = std::chrono::steady_clock::now();
    for (int frame = 0; frame < cap && !player.RunEnded(); ++frame) {
        // This clock starts before the bot acts, so steady wall time includes the bot. The
        // counters and the CPU clock start after it, so those figures cover Step alone.
        const auto frameStart = std::chrono::steady_clock::now();
        player.BeforeFrame();
        const bool wasOn = RunIsOn();
        counter.Reset();
        bulletCounter.Reset();
        const double start = testing::ThreadCpuMicroseconds();
        session->Step(dt);
        // Read before the counters and the status check, so that their cost is not charged to the
        // frame.
        const double took = testing::ThreadCpuMicroseconds() - start;
        const std::size_t allocated = counter.Count();
        const std::size_t bulletAllocated = bulletCounter.Count();
        // Steady: the run is on before and after the frame, so its start and end are not.
        const bool steady = wasOn && RunIsOn();
        // Totals and affected frames are kept apart: steady frames with 0, 3 and 5 allocations add
        // 8 to the first and 2 to the second.
        if (steady) {
            pass.steadyWall +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart)
                    .count();
            pass.newAllocations += allocated;
            pass.newFrames += allocated > 0 ? 1 : 0;
            pass.bulletAllocations += bulletAllocated;
            pass.bulletFrames += bulletAllocated > 0 ? 1 : 0;
        }
        pass.frameTimes.push_back(took);
        pass.steady.push_back(steady);
        pass.drawCalls += session->DrawCalls();
    }
    // Taken before Close, so that shutting the session down does not count as play.
    pass.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    session->Close();
    pass.result = player.Current();
    return pass;
}

}  // namespace floerunner
