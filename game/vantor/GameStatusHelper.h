#pragma once

#include <string_view>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"

namespace engine::core {
class Scene;
}

namespace Vantor::Saves {

/// The hidden component that writes Saves back when the app is paused, loses the focus or quits,
/// and when it is destroyed. Saves creates it once, on an object that survives scene loads.
class GameStatusHelper : public engine::core::Component {
public:
    /// Name of the helper's scene object.
    static constexpr std::string_view OBJECT_NAME = "[Vantor/Saves.Helper]";

    /// True once Create has made the helper (for the rest of the run).
    static bool Created();
    /// Makes the object OBJECT_NAME with a GameStatusHelper in `scene`, kept across scene loads;
    /// nothing when Created.
    static void Create(engine::core::Scene& scene);
    /// Created reads false again, so that the next Create makes a helper (Saves::Unload, at the
    /// end of a run).
    static void ResetCreated();

    static void Reflect(engine::assets::TypeBuilder<GameStatusHelper>&) {}

protected:
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;
};

}  // namespace Vantor::Saves
