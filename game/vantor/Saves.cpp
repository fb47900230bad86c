/*
 * Keeps the player's progress and choices in memory in front of the stored settings. The first
 * getter or setter call loads the values, later ones touch memory alone, and Save copies them back
 * to the store. Loading also creates the helper that triggers saving, which needs a scene;
 * SetCurrentScene may come before or after the first access.
 */
#include "game/vantor/Saves.h"

#include "engine/core/Log.h"
#include "engine/platform/StoredSettings.h"
#include "game/vantor/GameStatusHelper.h"

namespace Vantor::Saves {

using engine::core::Log;
using engine::platform::StoredSettings;

namespace {

// A new value needs a line in EnsureLoaded and Save, and its key in Reset.
struct Values {
    bool loaded = false;
    int level = 0;
    int location = 0;
    int coins = 0;
    bool sounds = true;
    bool vibro = true;
};

Values values;
engine::core::Scene* currentScene = nullptr;

}  // namespace

void Saves::EnsureLoaded() {
    if (values.loaded) {
        return;
    }
    values = Values{};
    // Set even when no store is found: the defaults then count as loaded and stay until Unload.
    values.loaded = true;
    if (const StoredSettings* store = StoredSettings::Current()) {
        values.level = store->GetInt(LEVEL_KEY, 0);
        values.location = store->GetInt(LOCATION_KEY, 0);
        values.coins = store->GetInt(COINS_KEY, 0);
        // A missing key reads as on; a stored number other than 1 reads as off.
        values.sounds = store->GetInt(SOUNDS_KEY, 1) == 1;
        values.vibro = store->GetInt(VIBRO_KEY, 1) == 1;
    } else {
        Log::Warning("Saves: no stored settings are set; using the defaults");
    }
    CreateHelperIfPossible();
}

void Saves::CreateHelperIfPossible() {
    if (currentScene != nullptr) {
        GameStatusHelper::Create(*currentScene);
    }
}

int Saves::Level() {
    EnsureLoaded();
    return values.level;
}

// Setters load first too, because a load after the assignment would overwrite the new value.
void Saves::SetLevel(int value) {
    EnsureLoaded();
    values.level = value;
}

int Saves::Location() {
    EnsureLoaded();
    return values.location;
}

void Saves::SetLocation(int value) {
    EnsureLoaded();
    values.location = value;
}

int Saves::Coins() {
    EnsureLoaded();
    return values.coins;
}

void Saves::SetCoins(int value) {
    EnsureLoaded();
    values.coins = value;
}

bool Saves::Sounds() {
    EnsureLoaded();
    return values.sounds;
}

void Saves::SetSounds(bool value) {
    EnsureLoaded();
    values.sounds = value;
}

bool Saves::Vibro() {
    EnsureLoaded();
    return values.vibro;
}

void Saves::SetVibro(bool value) {
    EnsureLoaded();
    values.vibro = value;
}

void Saves::Save() {
    // Not loaded yet: the store already holds what memory would (and loading here could make a
    // helper in a scene that is being torn down).
    if (!values.loaded) {
        return;
    }
    StoredSettings* store = StoredSettings::Current();
    if (store == nullptr) {
        Log::Warning("Saves: no stored settings are set; nothing saved");
        return;
    }
    store->SetInt(LEVEL_KEY, values.level);
    store->SetInt(LOCATION_KEY, values.location);
    store->SetInt(COINS_KEY, values.coins);
    store->SetInt(SOUNDS_KEY, values.sounds ? 1 : 0);
    store->SetInt(VIBRO_KEY, values.vibro ? 1 : 0);
}

// Save hands the values to the store, and the flush then writes the store out. Before the first
// load neither step does anything.
void Saves::SaveToDisk() {
    Save();
    if (StoredSettings* store = StoredSettings::Current(); store && values.loaded) {
        store->Flush();  // a failure is logged, and the next flush tries again
    }
}

// Removes the keys from the store and leaves the values in memory as they are.
void Saves::Reset() {
    StoredSettings* store = StoredSettings::Current();
    if (store == nullptr) {
        Log::Warning("Saves: no stored settings are set; nothing reset");
        return;
    }
    for (std::string_view key : {LEVEL_KEY, LOCATION_KEY, COINS_KEY, SOUNDS_KEY, VIBRO_KEY}) {
        store->DeleteKey(key);
    }
}

void Saves::SetCurrentScene(engine::core::Scene* scene) {
    currentScene = scene;
    // Values loaded before a scene was known have no helper yet, so it is made now. If nothing is
    // loaded, EnsureLoaded makes it later. Create ignores repeated calls, so a change of scene
    // adds no second helper.
    if (values.loaded) {
        CreateHelperIfPossible();
    }
}

engine::core::Scene* Saves::CurrentScene() {
    return currentScene;
}

// Drops the values without saving, so Save must come first if changes are to be kept. The next
// access reads the store again, and a Save before that does nothing.
void Saves::Unload() {
    values = Values{};
    currentScene = nullptr;
    GameStatusHelper::ResetCreated();
}

}  // namespace Vantor::Saves
