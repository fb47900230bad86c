#include "app/App.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/SessionSetup.h"
#include "bot/Bot.h"
#include "engine/core/Time.h"
#include "engine/platform/FramePacer.h"
#include "game/GameSession.h"
#include "game/SessionError.h"

namespace floerunner {

namespace fs = std::filesystem;
using FloeRunner::GameSession;
using FloeRunner::SessionError;

namespace {

std::atomic<bool> g_quitRequested{false};

extern "C" void RequestQuit(int) {
    g_quitRequested = true;
}

}  // namespace

App::App(Options options) : _options(std::move(options)) {}

int App::Fail(const std::string& message) const {
    std::fprintf(stderr, "floerunner: %s\n", message.c_str());
    return 2;
}

int App::Run() {
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(SessionSetup::For(_options));
    } catch (const SessionError& e) {
        return Fail(std::string(e.what()) +
                    (e.NoDisplay() ? "; use --headless to run without one" : ""));
    }

    // The bot's taps and drags reach the game as a finger's would.
    std::unique_ptr<bot::Bot> player;
    if (_options.autoplay) {
        player = std::make_unique<bot::Bot>(*session, bot::Bot::AtTheEnd::Continue);
    }

    std::signal(SIGINT, RequestQuit);
    std::signal(SIGTERM, RequestQuit);
    // A window runs on the clock unless a fixed frame time was asked for; without vsync the
    // pacer keeps it to the game's frame rate.
    const bool onTheClock = !_options.headless && !_options.dt;
    const bool paced = onTheClock && !session->HasVsync();
    const float fixedDt = _options.dt.value_or(1.0f / 60.0f);
    engine::platform::FramePacer pacer;
    auto last = engine::platform::FramePacer::Clock::now();
    while (!(_options.frames > 0 && session->Frame() >= _options.frames) && !g_quitRequested &&
           !session->QuitRequested()) {
        float dt = fixedDt;
        if (onTheClock) {
            const int rate = engine::core::Time::TargetFrameRate();
            const auto now = paced ? pacer.WaitForFrame(rate > 0 ? rate : 60)
                                   : engine::platform::FramePacer::Clock::now();
            if (session->Frame() > 0) {
                dt = std::chrono::duration<float>(now - last).count();
            }
            last = now;
        }
        // The screenshot is of the last frame; a run without a frame count may end at any one.
        if (!_options.screenshot.empty() &&
            (_options.frames == 0 || session->Frame() + 1 == _options.frames)) {
            session->KeepNextFrame();
        }
        if (player) {
            player->BeforeFrame();
        }
        session->Step(dt);
    }

    try {
        const bool saved = session->Close();
        if (!_options.screenshot.empty()) {
            session->SaveScreenshot(_options.screenshot);
        }
        if (!_options.dumpState.empty()) {
            std::ofstream dump(_options.dumpState);
            dump << session->StateDump().dump(2) << '\n';
            if (!dump.flush()) {
                return Fail("cannot write the state dump " + _options.dumpState);
            }
        }
        if (!saved) {
            // The reason is in the log; the exit code tells a script that progress was lost.
            std::fprintf(stderr, "floerunner: could not save the stored settings to %s\n",
                         session->SettingsFile().string().c_str());
            return 1;
        }
    } catch (const SessionError& e) {
        return Fail(e.what());
    }
    return 0;
}

}  // namespace floerunner
