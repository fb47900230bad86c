#pragma once

#include <string_view>

namespace engine::core {
class Scene;
}

namespace Vantor::Saves {

/// The player's progress and the two switches, kept in the platform's stored settings
/// (engine::platform::StoredSettings::Current()). The values load once, on the first use of any
/// of them; they are written back by Save, which the hidden "[Vantor/Saves.Helper]" object calls
/// when the app is paused, loses the focus or quits (GameStatusHelper).
///
/// The helper is made in the current scene (SetCurrentScene, set when a run starts): as soon as
/// Saves is loaded and a current scene is set, whichever comes second. Without a current scene
/// (a tool, a test of values only) Saves works but nothing saves it on its own.
class Saves {
public:
    static constexpr std::string_view LEVEL_KEY = "Level";
    static constexpr std::string_view LOCATION_KEY = "Location";
    static constexpr std::string_view COINS_KEY = "Coins";
    static constexpr std::string_view SOUNDS_KEY = "Sounds";
    static constexpr std::string_view VIBRO_KEY = "Vibro";

    /// Number of levels won; picks the level to load. 0 on a fresh install.
    static int Level();
    static void SetLevel(int value);
    /// Used by the template level map. 0 on a fresh install.
    static int Location();
    static void SetLocation(int value);
    /// Loaded and saved; nothing else reads it. 0 on a fresh install.
    static int Coins();
    static void SetCoins(int value);
    /// The sound switch; on for a fresh install, and on only when stored as 1.
    static bool Sounds();
    static void SetSounds(bool value);
    /// The vibration switch; on for a fresh install, and on only when stored as 1.
    static bool Vibro();
    static void SetVibro(bool value);

    /// Writes the five values to the stored settings in key order Level, Location, Coins, Sounds,
    /// Vibro, the switches as 1 or 0. It does not flush the store to disk (the app does that
    /// after pause, focus loss and quit). Nothing before the values have loaded (the store holds
    /// them already); a warning and nothing without a store.
    static void Save();
    /// Save, then the store written to disk at once: a level won or failed is kept even if the
    /// app is killed before it is paused or quits.
    static void SaveToDisk();
    /// Deletes the five keys from the stored settings; the values in memory stay as they are.
    static void Reset();

    /// The scene in which the helper object is made; null (the default) for none. The start of
    /// a run sets it to the run's scene (FloeRunner::GameRun); Unload clears it.
    static void SetCurrentScene(engine::core::Scene* scene);
    static engine::core::Scene* CurrentScene();

    /// Forgets the loaded values, the current scene and the helper, so that the next use loads
    /// again from the stored settings current then and makes a new helper. The end of a run
    /// calls it, after its scene is gone.
    static void Unload();

private:
    static void EnsureLoaded();
    static void CreateHelperIfPossible();
};

}  // namespace Vantor::Saves
