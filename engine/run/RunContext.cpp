/*
 * Brings up one run of the engine and takes it down again. The constructor records the statics it
 * will replace, sets the process-wide state, then creates the subsystems, publishing several as
 * the current instance. AddFrameSystems then hands them to the frame loop in frame order and makes
 * the drawing stage. The destructor releases the scene and what refers to it, takes the end steps,
 * closes the remaining subsystems and resets the statics.
 */
#include "engine/run/RunContext.h"

#include <utility>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RegisterAudioComponents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SocialService.h"
#include "engine/platform/StoredSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/UiSystem.h"

namespace engine::run {

using assets::Resources;
using platform::Haptics;
using platform::Screen;

// The previous values are read in the initialiser list because the body overwrites the same
// statics.
RunContext::RunContext(const Setup& setup)
    : _previousBuiltInAssets(Resources::BuiltInRoot()),
      _previousAssetsOverlay(Resources::OverlayRoot()),
      _previousScreenWidth(Screen::Width()),
      _previousScreenHeight(Screen::Height()),
      _previousHapticsEnabled(Haptics::Enabled()) {
    physics::RegisterPhysicsComponents();
    render::RegisterRenderComponents();
    audio::RegisterAudioComponents();
    ui::RegisterUiComponents();

    Resources::SetRoots(setup.builtInAssets, setup.assetsOverlay);
    if (setup.seed) {
        core::Random::Seed(*setup.seed);
    } else {
        core::Random::SeedRandomly();
    }
    Screen::SetSize(setup.screenWidth, setup.screenHeight);
    // Drops presses and other input left in the process-wide state by an earlier run.
    platform::Input::State() = platform::InputState();
    Haptics::SetEnabled(true);
    Haptics::ClearRecord();
    // Gives an empty path when service logs are off; otherwise a file in the data folder, such as
    // dataDir/haptics.jsonl.
    const auto log = [&setup](const char* name) {
        return setup.serviceLogs ? setup.dataDir / name : std::filesystem::path();
    };
    Haptics::SetLogFile(log("haptics.jsonl"));
    Haptics::Prepare();
    platform::AnalyticsService::Reset();
    platform::AnalyticsService::SetLogFile(log("analytics.jsonl"));
    platform::SocialService::Reset();
    platform::SocialService::SetLogFile(log("social.jsonl"));

    // Created before the scene and the app events: the latter take a reference to this store.
    _settings = std::make_unique<platform::StoredSettings>(setup.dataDir / "settings.json");
    platform::StoredSettings::SetCurrent(_settings.get());
    _audioDevice = audio::AudioDevice::Open(setup.silent);
    _physicsWorld = std::make_unique<physics::PhysicsWorld>();
    physics::PhysicsWorld::SetCurrent(_physicsWorld.get());
    _tweens = std::make_unique<tween::Tweens>();
    tween::Tweens::SetCurrent(_tweens.get());
    _scene = std::make_unique<core::Scene>();
    _loop = std::make_unique<core::FrameLoop>(*_scene);  // starts the clock afresh
    _appEvents = std::make_unique<platform::AppEvents>(*_scene, *_settings);
    _uiSystem = std::make_unique<ui::UiSystem>(*_scene);
    ui::UiSystem::SetCurrent(_uiSystem.get());
    // Sounds are heard from where the main camera stands.
    _audioSystem = std::make_unique<audio::AudioSystem>([]() -> const core::Transform* {
        // Looked up at each call, so a change of main camera is followed; null when there is none.
        const render::Camera* camera = render::Camera::Main();
        return camera ? &camera->GetTransform() : nullptr;
    });
}

void RunContext::AddFrameSystems(const std::vector<core::FrameSystem*>& inputs,
                                 render::RenderBackend* backend) {
    for (core::FrameSystem* input : inputs) {
        _loop->AddSystem(*input);
    }
    _loop->AddSystem(*_uiSystem);  // after the input: it turns presses into interface events
    _loop->AddSystem(*_audioSystem);
    _loop->AddSystem(*_physicsWorld);
    _loop->AddSystem(*_tweens);
    if (!backend) {
        _nullBackend = std::make_unique<render::NullBackend>();
        backend = _nullBackend.get();
    }
    // The size is asked for through a function, so a resized screen counts from the next drawn
    // frame.
    _renderSystem = std::make_unique<render::RenderSystem>(
        *_scene, *backend, [] { return glm::ivec2(Screen::Width(), Screen::Height()); });
    // The interface system serves twice: as a frame system of its own and as a source of the drawn
    // frame.
    _renderSystem->AddSource(*_uiSystem);
    _loop->AddSystem(*_renderSystem);
}

void RunContext::AtEnd(std::function<void()> step) {
    _endSteps.push_back(std::move(step));
}

// Members are released by hand rather than in reverse declaration order, because the end steps and
// the clearing of the current pointers must fall between the scene's end and that of the
// subsystems.
RunContext::~RunContext() {
    // The systems that walk the scene go with it; colliders, sources and tweened groups leave
    // the world, the device and the tweens as the scene frees them.
    _renderSystem.reset();
    _uiSystem.reset();
    _appEvents.reset();
    // The loop was built on a reference to the scene, so it goes first.
    _loop.reset();
    _scene.reset();
    // Steps added as A, B run as B, A, so a later layer cleans up while what it was built on is
    // still there.
    for (auto step = _endSteps.rbegin(); step != _endSteps.rend(); ++step) {
        (*step)();
    }
    // The current pointers are cleared while their objects still exist, so none is left dangling.
    ui::UiSystem::SetCurrent(nullptr);
    tween::Tweens::SetCurrent(nullptr);
    physics::PhysicsWorld::SetCurrent(nullptr);
    platform::StoredSettings::SetCurrent(nullptr);
    _audioSystem.reset();
    _nullBackend.reset();
    _tweens.reset();
    _physicsWorld.reset();
    _audioDevice.reset();  // stops being current as it closes
    // Kept until now because components may still save while the scene is being freed.
    _settings.reset();

    // Asset roots, screen size and the haptics switch return to their recorded values; input,
    // clock, random generator and service records are reset instead, as no earlier state was kept
    // for them.
    Resources::SetRoots(_previousBuiltInAssets, _previousAssetsOverlay);
    core::Random::SeedRandomly();
    Screen::SetSize(_previousScreenWidth, _previousScreenHeight);
    platform::Input::State() = platform::InputState();
    core::Time::Reset();
    Haptics::SetEnabled(_previousHapticsEnabled);
    Haptics::ClearRecord();
    // An empty path is the same value the constructor passes when service logs are off.
    Haptics::SetLogFile({});
    platform::AnalyticsService::Reset();
    platform::AnalyticsService::SetLogFile({});
    platform::SocialService::Reset();
    platform::SocialService::SetLogFile({});
}

}  // namespace engine::run
