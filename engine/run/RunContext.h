#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine::audio {
class AudioDevice;
class AudioSystem;
}  // namespace engine::audio
namespace engine::core {
class FrameLoop;
class FrameSystem;
class Scene;
}  // namespace engine::core
namespace engine::physics {
class PhysicsWorld;
}
namespace engine::platform {
class AppEvents;
class StoredSettings;
}  // namespace engine::platform
namespace engine::render {
class NullBackend;
class RenderBackend;
class RenderSystem;
}  // namespace engine::render
namespace engine::tween {
class Tweens;
}
namespace engine::ui {
class UiSystem;
}

namespace engine::run {

/// One run of the game in this process (the app, a test, a bot): owns the scene, its frame loop
/// and every per-run subsystem (stored settings, sound device, physics world, tweens, interface),
/// makes each the current one, and sets the process-wide state (asset roots, seed, screen size,
/// input, clock, haptics) for the run. When it goes, it frees the scene first (its components
/// leave the subsystems and save while the store is still current), takes the end steps that
/// the layers above added, closes the subsystems and puts every engine static back as it found
/// it, so that a second run in the same process starts as a new process would.
///
/// Statics that hold a Ref (a component's Current, a Singleton) need nothing: they read absent
/// once the scene is gone.
class RunContext {
public:
    /// What a run is made of.
    struct Setup {
        /// The run's data folder, which must exist: the stored settings (settings.json) and the
        /// haptics log (haptics.jsonl).
        std::filesystem::path dataDir;
        /// The built-in asset root.
        std::filesystem::path builtInAssets = "assets";
        /// An asset root searched first (mods, tests); empty for none.
        std::filesystem::path assetsOverlay;
        /// The random generator's seed; none seeds it from the system's entropy.
        std::optional<std::uint32_t> seed;
        /// Screen size in pixels.
        int screenWidth = 540;
        int screenHeight = 960;
        /// True for the silent sound device (headless runs), false for the default device
        /// (still silent when there is none).
        bool silent = true;
        /// The stand-ins of the outside services (haptics, analytics, social) write what they
        /// are sent to JSON lines files in the data folder; false keeps it in memory only.
        bool serviceLogs = true;
    };

    /// Registers the engine's components and sets the run up as `setup` says, with an empty
    /// scene; AddFrameSystems completes it before the first frame.
    explicit RunContext(const Setup& setup);
    /// Frees the scene, takes the end steps (last added first), closes the subsystems and puts
    /// the engine's statics back.
    ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    /// Adds the frame systems in the engine's frame order: `inputs` first, in this order (a
    /// window, an input script; they fill the process-wide input), then the interface, the
    /// sound, the physics world, the tweens and the drawing, on `backend` (null: one that draws
    /// nothing). Called once, before the first frame.
    void AddFrameSystems(const std::vector<core::FrameSystem*>& inputs,
                         render::RenderBackend* backend = nullptr);
    /// Adds a step to the end of the run, taken after the scene is gone and before the engine's
    /// subsystems close: the game forgets its own statics there.
    void AtEnd(std::function<void()> step);

    core::Scene& Scene() const { return *_scene; }
    core::FrameLoop& Loop() const { return *_loop; }
    /// The run's stored settings, the current ones while it lasts.
    platform::StoredSettings& Settings() const { return *_settings; }
    /// The app's life events (pause, focus, quit) for the scene; they flush the settings.
    platform::AppEvents& AppEvents() const { return *_appEvents; }
    /// The drawing stage, once AddFrameSystems has made it: a run that shows no frame turns
    /// drawing off.
    render::RenderSystem& Drawing() const { return *_renderSystem; }

private:
    // What the run found, put back at its end.
    std::filesystem::path _previousBuiltInAssets;
    std::filesystem::path _previousAssetsOverlay;
    int _previousScreenWidth;
    int _previousScreenHeight;
    bool _previousHapticsEnabled;

    std::vector<std::function<void()>> _endSteps;
    std::unique_ptr<platform::StoredSettings> _settings;
    std::unique_ptr<audio::AudioDevice> _audioDevice;
    std::unique_ptr<physics::PhysicsWorld> _physicsWorld;
    std::unique_ptr<tween::Tweens> _tweens;
    std::unique_ptr<core::Scene> _scene;
    std::unique_ptr<core::FrameLoop> _loop;
    std::unique_ptr<platform::AppEvents> _appEvents;
    std::unique_ptr<ui::UiSystem> _uiSystem;
    std::unique_ptr<audio::AudioSystem> _audioSystem;
    std::unique_ptr<render::NullBackend> _nullBackend;
    std::unique_ptr<render::RenderSystem> _renderSystem;
};

}  // namespace engine::run
