#pragma once

#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Ref.h"
#include "game/flow/RestartableObject.h"

namespace engine::core {
class GameObject;
}  // namespace engine::core
namespace engine::physics {
class Collider;
}  // namespace engine::physics

namespace FloeRunner {

class AnimalsPack;

/// A pickup spot on the track: a crowd of penguins standing on a trigger. The ship's first touch
/// sends the whole crowd flying onto the ship; a level restart puts a fresh crowd back.
class AnimalsPoint : public RestartableObject {
public:
    /// The penguins the spot holds.
    int AnimalsCount() const { return _animalsCount; }

    /// Declares `_animalsCount`, `_spawnPoint`, `_correctionVector`, and the run-time state.
    static void Reflect(engine::assets::TypeBuilder<AnimalsPoint>& type);

protected:
    /// Takes its own collider as a trigger and puts the crowd up.
    void Start() override;
    /// The ship takes the crowd, once per run.
    void OnTriggerEnter(engine::physics::Collider& col) override;
    /// A taken (or lost) crowd is made again, and the spot can be taken again.
    void LevelRestart() override;

private:
    /// A new crowd under the spot, at the spawn point or at the correction.
    void RespawnAnimals();

    int _animalsCount = 10;
    engine::core::Ref<engine::core::GameObject> _spawnPoint;
    glm::vec3 _correctionVector{0.0f, 0.15f, 0.0f};
    engine::core::Ref<AnimalsPack> _animalsPack;
    engine::core::Ref<engine::physics::Collider> _collider;
    bool _isActive = false;
};

}  // namespace FloeRunner
