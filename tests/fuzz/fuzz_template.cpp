// Reads any bytes as the text of a template or a scene, with every component of the engine and
// the game registered so that their field codecs run, and copies what loads into a scene (its
// components wake). A refused text must be an AssetError; anything else escaping is a crash.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateParser.h"
#include "engine/audio/RegisterAudioComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RegisterUiComponents.h"
#include "game/RegisterGameComponents.h"

namespace {

using namespace engine;

// Nested templates and resource fields may name the game's own assets.
bool Setup() {
    core::Log::SetEchoToStderr(false);
    physics::RegisterPhysicsComponents();
    render::RegisterRenderComponents();
    audio::RegisterAudioComponents();
    ui::RegisterUiComponents();
    FloeRunner::RegisterGameComponents();
    assets::Resources::SetRoots(FLOERUNNER_SOURCE_DIR "/assets");
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<assets::Template> loaded;
    try {
        assets::TemplateParser parser(assets::ComponentRegistry::Global(), "fuzz.json");
        loaded.emplace(parser.ParseText(text, "fuzz"));
    } catch (const assets::AssetError&) {
        return 0;
    }
    core::Random::Seed(1);
    // Declared before the scene, which leaves them when it frees its objects.
    physics::PhysicsWorld world;
    physics::PhysicsWorld::SetCurrent(&world);
    tween::Tweens tweens;
    tween::Tweens::SetCurrent(&tweens);
    {
        core::Scene scene;
        assets::InstantiateAll(scene, *loaded);
    }
    tween::Tweens::SetCurrent(nullptr);
    physics::PhysicsWorld::SetCurrent(nullptr);
    return 0;
}
