/*
 * Turns plain options into a running game and moves it on one frame at a time. The constructor
 * works in a fixed order: the script, the output files, the run context, the starting level, the
 * scene template, the window and its drawing, the input sources, and last the scene's objects.
 * Step then decides whether to draw, runs the frame loop, writes a due trace line, reads back a
 * kept picture and presents. Close runs the quit hooks before it flushes the trace and the
 * recording. Failures along the way surface as SessionError.
 */
#include "game/GameSession.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StateDump.h"
#include "engine/assets/Template.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/InputScriptError.h"
#include "engine/platform/Window.h"
#include "engine/platform/StoredSettings.h"
#include "engine/render/GlBackend.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/run/RunContext.h"
#include "game/GameRun.h"
#include "game/SessionError.h"
#include "game/vantor/Saves.h"

namespace FloeRunner {

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Runs from the constructor's initialiser list, so a bad script throws before the trace or
// recording file is opened and an earlier file's contents emptied.
platform::InputScript LoadScript(const fs::path& file) {
    if (file.empty()) {
        return {};
    }
    try {
        return platform::InputScript::Load(file.string());
    } catch (const platform::InputScriptError& e) {
        throw SessionError(e.what());
    }
}

fs::path DataFolder(const fs::path& asked) {
    const fs::path folder = asked.empty() ? platform::StoredSettings::DefaultDataFolder() : asked;
    std::error_code ec;
    // An existing folder makes this return false without an error, so the error code is tested and
    // not the result.
    fs::create_directories(folder, ec);
    if (ec) {
        throw SessionError("cannot make the data folder " + folder.string() + ": " + ec.message());
    }
    return folder;
}

}  // namespace

GameSession::GameSession(const Options& options)
    : _options(options), _script(LoadScript(options.inputScript)) {
    OpenFile(_trace, options.trace, "the trace file");
    OpenFile(_recording, options.record, "the recording");
    if (_recording.is_open()) {
        _recording << "# input of a live run; play it back with --input\n";
    }

    run::RunContext::Setup setup;
    setup.dataDir = DataFolder(options.dataDir);
    setup.builtInAssets = options.builtInAssets;
    setup.assetsOverlay = options.assetsOverlay;
    setup.seed = options.seed;
    setup.screenWidth = options.width;
    setup.screenHeight = options.height;
    setup.silent = options.display != Display::Window;
    setup.serviceLogs = options.serviceLogs;
    _run = std::make_unique<run::RunContext>(setup);
    GameRun::Begin(*_run);
    // Set after the run has begun and before the start scene's objects are created, so they meet
    // the chosen level from the start.
    if (options.level) {
        Vantor::Saves::Saves::SetLevel(*options.level);
    }

    // Loaded before the window opens, so a wrong scene name fails without one appearing, and
    // instantiated only once drawing and input are attached. Stays null when no scene is asked
    // for.
    const assets::Template* scene = nullptr;
    if (!options.scene.empty()) {
        try {
            scene = &assets::Resources::LoadTemplate(options.scene);
        } catch (const assets::AssetError& e) {
            throw SessionError(e.what());
        }
    }
    if (options.display != Display::Headless) {
        OpenDrawing(options);
    }
    if (_window) {
        _input.Add(*_window);
    }
    _script.SetAppEvents(&_run->AppEvents());  // the script's focus and pause lines
    _input.Add(_script);
    _input.Add(_pointer);
    // The drawing backend is null here for a headless session.
    _run->AddFrameSystems({&_input}, _gl.get());
    if (scene) {
        assets::InstantiateAll(_run->Scene(), *scene);
    }
}

void GameSession::OpenFile(std::ofstream& file, const fs::path& path, const char* what) {
    if (path.empty()) {
        return;
    }
    file.open(path);
    if (!file) {
        throw SessionError(std::string("cannot write ") + what + " " + path.string());
    }
}

// Needs the run and the recording to be set up already, since the window is handed pointers to
// both. The window comes before the GL backend, which asks it which kind of GL it has.
void GameSession::OpenDrawing(const Options& options) {
    platform::Window::Settings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.offscreen = options.display == Display::Offscreen;
    // A visible window with a script gets no live input, and an offscreen one gets none either
    // way.
    settings.liveInput = !settings.offscreen && options.inputScript.empty();
    settings.vsync = options.vsync && !settings.offscreen;
    std::string error;
    _window = platform::Window::Open(settings, error);
    if (!_window) {
        // The flag sets NoDisplay on the error, so a caller can tell this failure from the others
        // and fall back to a headless session.
        throw SessionError(error, true);
    }
    _gl = std::make_unique<render::GlBackend>(_window->IsGles());
    if (!_gl->Ok()) {
        throw SessionError("cannot draw: the OpenGL shaders did not build (see the log above)");
    }
    _window->SetAppEvents(&_run->AppEvents());
    if (_recording.is_open()) {
        _window->SetRecording(&_recording);
    }
}

// An exception leaving a destructor would end the program, so a failed Close is logged here. A
// constructor that threw never gets this far.
GameSession::~GameSession() {
    if (!_closed) {
        try {
            Close();
        } catch (const SessionError& e) {
            core::Log::Error(e.what());
        }
    }
}

void GameSession::Step(float dt) {
    // The request counts for one step only: it is read here and cleared below, even in a headless
    // session where it has no effect.
    const bool keep = _gl && _keepNext;
    const bool draw =
        keep || (_gl && (_options.display == Display::Window || _options.drawEveryFrame));
    _keepNext = false;
    _run->Drawing().SetDrawing(draw);
    core::FrameLoop& loop = _run->Loop();
    loop.RunFrame(dt);
    // Adds the time the engine counted, which can be less than dt when the engine caps a long
    // step.
    _time += core::Time::DeltaTime();
    // With traceEvery at 3, lines follow frames 3, 6 and 9. It is a divisor, so it must not be
    // zero.
    if (_trace.is_open() && loop.FrameCount() % _options.traceEvery == 0) {
        _trace << StateDump().dump() << '\n';
    }
    // A failed read empties the picture, so SaveScreenshot throws instead of writing an older
    // frame.
    if (keep && !_gl->ReadPixels(_kept.rgba, _kept.width, _kept.height)) {
        _kept.rgba.clear();
    }
    // Drawing implies a GL backend, which is made only after the window opened, so the window
    // needs no null check.
    if (draw) {
        _window->Present();
    }
}

bool GameSession::RunUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    // The condition is asked only after a step, so one frame runs even if it held beforehand. With
    // maxFrames at 0 it is not asked at all.
    for (int frame = 0; frame < maxFrames && !QuitRequested(); ++frame) {
        Step(dt);
        if (done()) {
            return true;
        }
    }
    return false;
}

nlohmann::json GameSession::StateDump() const {
    return assets::StateDump::Capture(_run->Scene(), Frame(), float(_time),
                                      assets::ComponentRegistry::Global());
}

void GameSession::SaveScreenshot(const fs::path& file) const {
    if (_kept.rgba.empty()) {
        throw SessionError("cannot read the frame for the screenshot " + file.string());
    }
    std::string error;
    if (!render::PngWriter::Write(file, _kept.rgba, _kept.width, _kept.height, &error)) {
        throw SessionError(error);
    }
}

bool GameSession::Close() {
    // Set before anything can throw, so the destructor does not repeat a Close that failed.
    _closed = true;
    // Comes before the flushes, so a trace or recording that cannot be written does not keep the
    // quit hooks from running.
    const bool saved = _run->AppEvents().Quit();
    if (_trace.is_open() && !_trace.flush()) {
        throw SessionError("cannot write the trace file " + _options.trace.string());
    }
    if (_recording.is_open() && !_recording.flush()) {
        throw SessionError("cannot write the recording " + _options.record.string());
    }
    return saved;
}

int GameSession::Frame() const {
    return _run->Loop().FrameCount();
}

bool GameSession::QuitRequested() const {
    return _window && _window->QuitRequested();
}

bool GameSession::HasVsync() const {
    return _window && _window->HasVsync();
}

int GameSession::DrawCalls() const {
    return _gl ? _gl->DrawCalls() : 0;
}

const fs::path& GameSession::SettingsFile() const {
    return _run->Settings().File();
}

core::Scene& GameSession::Scene() const {
    return _run->Scene();
}

core::FrameLoop& GameSession::Loop() const {
    return _run->Loop();
}

}  // namespace FloeRunner
