// The browser's entry: mounts the data folder on the browser's storage, opens a game session on
// the page's canvas once the stored data is back, and steps it from the browser's frame callback.
// The page's address may ask for the bot (?autoplay) and a seed (?seed=N).

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bot/Bot.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PersistentFolder.h"
#include "engine/platform/SocialService.h"
#include "game/GameSession.h"
#include "game/SessionError.h"

namespace {

using FloeRunner::GameSession;
namespace platform = engine::platform;

// The page's file system: the packed assets, and the folder kept in the browser's storage.
constexpr const char* kAssets = "/assets";
constexpr const char* kDataFolder = "/data";

// clang-format off
// A value of the page's address ("?autoplay&seed=7"): "" for a bare name, null when missing.
EM_JS(char*, AddressValue, (const char* name), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value === null) {
        return 0;
    }
    const size = lengthBytesUTF8(value) + 1;
    const text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
});
// clang-format on

std::optional<std::string> Address(const char* name) {
    char* value = AddressValue(name);
    if (!value) {
        return std::nullopt;
    }
    std::string text(value);
    std::free(value);
    return text;
}

// The frame times floerunner_stats reports: of the last kFramesKept frames, in milliseconds, in
// room kept from the start, so that a long play neither grows nor allocates.
constexpr std::size_t kFramesKept = 4096;

struct FrameTimes {
    std::vector<float> kept = std::vector<float>(kFramesKept);
    std::size_t count = 0;

    void Add(float milliseconds) { kept[count++ % kFramesKept] = milliseconds; }
    float Median() const {
        std::vector<float> values(kept.begin(), kept.begin() + std::min(count, kFramesKept));
        if (values.empty()) {
            return 0.0f;
        }
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    }
};

struct Page {
    std::unique_ptr<GameSession> session;
    std::unique_ptr<floerunner::bot::Bot> player;
    double lastFrame = 0.0;
    // How long each Step took, and the time from one frame to the next.
    FrameTimes steps;
    FrameTimes intervals;
    double firstFrameAt = 0.0;
};

Page& ThePage() {
    static Page page;
    return page;
}

void Frame() {
    Page& page = ThePage();
    const double now = emscripten_get_now();
    // The engine caps a long frame (a page that was hidden) itself.
    const float dt = page.lastFrame > 0.0 ? float((now - page.lastFrame) / 1000.0) : 1.0f / 60.0f;
    if (page.lastFrame > 0.0) {
        page.intervals.Add(float(now - page.lastFrame));
    }
    page.lastFrame = now;
    if (page.player) {
        page.player->BeforeFrame();
    }
    page.session->Step(dt);
    const double done = emscripten_get_now();
    page.steps.Add(float(done - now));
    if (page.firstFrameAt == 0.0) {
        page.firstFrameAt = done;
        std::printf("floerunner: first frame drawn %.0f ms after the page began loading\n", done);
    }
}

// Leaving the page is the app's quit: the quit hooks run and the progress is stored.
const char* OnUnload(int, const void*, void*) {
    if (ThePage().session) {
        ThePage().session->Close();
    }
    return nullptr;
}

void Open() {
    GameSession::Options options;
    options.dataDir = kDataFolder;
    options.builtInAssets = kAssets;
    options.display = GameSession::Display::Window;
    // On a phone the services' record is no file of the game's; the console shows it instead.
    options.serviceLogs = false;
    if (const auto seed = Address("seed")) {
        options.seed = std::uint32_t(std::strtoul(seed->c_str(), nullptr, 10));
    }
    Page& page = ThePage();
    try {
        page.session = std::make_unique<GameSession>(options);
    } catch (const FloeRunner::SessionError& e) {
        std::fprintf(stderr, "floerunner: %s\n", e.what());  // the page shows it
        return;
    }
    platform::AnalyticsService::SetLogFile("/dev/stdout");
    platform::SocialService::SetLogFile("/dev/stdout");
    platform::Haptics::SetLogFile("/dev/stdout");
    if (Address("autoplay")) {
        page.player = std::make_unique<floerunner::bot::Bot>(
            *page.session, floerunner::bot::Bot::AtTheEnd::Continue);
    }
    emscripten_set_beforeunload_callback(nullptr, OnUnload);
    // 0: at the display's refresh, from the browser's frame callback.
    emscripten_set_main_loop(Frame, 0, false);
}

}  // namespace

// For tests and measurements from the page: the game's state dump and the frame times, as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* floerunner_state() {
    static std::string text;
    text = ThePage().session ? ThePage().session->StateDump().dump() : "null";
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* floerunner_stats() {
    static std::string text;
    const Page& page = ThePage();
    text = nlohmann::json{{"frames", page.steps.count},
                          {"first_frame_ms", page.firstFrameAt},
                          {"median_step_ms", page.steps.Median()},
                          {"median_interval_ms", page.intervals.Median()}}
               .dump();
    return text.c_str();
}

int main() {
    platform::PersistentFolder::Mount(kDataFolder, Open);
    return 0;
}
