#pragma once

#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace FloeRunner {

/// Sits on the root of every level: how long the track is and where the final platform stands.
/// Every track starts at the world origin and runs along +Z. When it starts (before its first
/// frame) it tells the game manager, if there is one, that a new level has started.
class LevelSettings : public engine::core::Component {
public:
    /// Length of the track from its start, in track units.
    float Length() const { return _length; }
    /// (0, 0, 0): every track starts at the world origin.
    glm::vec3 StartPosition() const { return glm::vec3(0.0f); }
    /// +Z: every track runs along +Z.
    glm::vec3 StartDirection() const { return glm::vec3(0.0f, 0.0f, 1.0f); }
    /// World position of the final platform; (0, 0, Length) when none is assigned.
    glm::vec3 FinalPlatformPosition() const;

    /// Declares `_length` and `_finalPlatform`.
    static void Reflect(engine::assets::TypeBuilder<LevelSettings>& type);

protected:
    void Start() override;

private:
    float _length = 250.0f;
    engine::core::Ref<engine::core::GameObject> _finalPlatform;
};

}  // namespace FloeRunner
