#include "app/SessionSetup.h"

#include <system_error>

namespace floerunner {

namespace fs = std::filesystem;
using FloeRunner::GameSession;

fs::path SessionSetup::BuiltInAssets() {
    std::error_code ec;
    const fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / "assets";
    if (!ec && fs::is_directory(beside / "scenes")) {
        return beside;
    }
    return FLOERUNNER_SOURCE_ASSETS;
}

GameSession::Options SessionSetup::For(const Options& options) {
    GameSession::Options o;
    o.dataDir = options.dataDir;
    o.builtInAssets = BuiltInAssets();
    o.assetsOverlay = options.assetsOverlay;
    o.scene = options.scene;
    o.seed = options.seed;
    o.width = options.width;
    o.height = options.height;
    // A headless run draws nothing, unless it must keep a screenshot: then it draws offscreen.
    o.display = !options.headless            ? GameSession::Display::Window
                : options.screenshot.empty() ? GameSession::Display::Headless
                                             : GameSession::Display::Offscreen;
    // A fixed frame time means simulated time: such a run goes as fast as it can.
    o.vsync = !options.dt;
    o.inputScript = options.input;
    o.record = options.record;
    o.trace = options.trace;
    o.traceEvery = options.traceEvery;
    o.level = options.level;
    return o;
}

}  // namespace floerunner
