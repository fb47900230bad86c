#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/assets/EnumNames.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Ref.h"
#include "game/flow/RestartableObject.h"

namespace engine::audio {
class AudioSource;
}  // namespace engine::audio
namespace engine::core {
class GameObject;
}  // namespace engine::core
namespace engine::physics {
class Collider;
class SphereCollider;
}  // namespace engine::physics
namespace engine::render {
class ParticleSystem;
}  // namespace engine::render

namespace FloeRunner {

/// A timed hazard on the track. A marker circle grows where the geyser will blow, a marker disk
/// and the hit zone grow to full size, the water column erupts, and everything shrinks away
/// before the next cycle. The ship's first touch of the hit zone in a run hits it; the geyser
/// then finishes its eruption (or the closing under way) and stays still until a level restart.
class Geyser : public RestartableObject {
public:
    /// It hits the ship at most once a run.
    int CrowdsThrownPerRun() const override { return 1; }
    enum class GeyserStatus : std::uint8_t {
        WaitForEmission = 0,
        PrepareForEmission = 1,
        Emission = 2,
        Disabled = 3,
        Closing = 4,
    };

    /// Size of the markers and the trigger at the start of a growth.
    static constexpr float MIN_SIZE = 0.1f;
    /// Share of the game's sound-effects volume that the eruption sound plays at.
    static constexpr float DEFAULT_VOLUME = 0.3f;

    /// Freezes the phase timer; during an eruption also the water column.
    void SetPause(bool x) override;

    /// Declares the timing, the hit zone and the parts, and the run-time state.
    static void Reflect(engine::assets::TypeBuilder<Geyser>& type);

protected:
    /// Small markers and trigger, the column's duration, and the first cycle with its delay.
    void Start() override;
    /// Runs the cycle, unless paused or disabled.
    void Update() override;
    /// The ship's first touch in a run hits it.
    void OnTriggerEnter(engine::physics::Collider& col) override;
    /// A fresh cycle with the start delay, able to hit again.
    void LevelRestart() override;

private:
    /// From MIN_SIZE at p = 0 to the full radius at p = 1.
    float Size(float p) const;
    /// The first waiting phase, with the markers and the trigger at their smallest.
    void Reset();
    /// The trigger's radius; at 0 the trigger is off until it grows again.
    void SetRadius(float radius);
    /// Whether the geyser can hit now (off once it has hit, or when disabled).
    void SetTriggerEnabled(bool enabled);
    void ApplyTrigger();
    /// The eruption sound at the game's sound-effects volume.
    void ApplyVolume();

    engine::core::Ref<engine::render::ParticleSystem> _emitter;
    float _hitZoneRadius = 3.0f;
    float _emissionTime = 5.0f;
    float _prepareTime = 1.0f;
    float _cooldownTime = 5.0f;
    float _startDelay = 0.0f;
    engine::core::Ref<engine::core::GameObject> _hitZoneCircle;
    engine::core::Ref<engine::core::GameObject> _hitZoneDisk;
    engine::core::Ref<engine::audio::AudioSource> _audioSource;
    bool _isActive = true;
    float _progress = 0.0f;
    GeyserStatus _status = GeyserStatus::WaitForEmission;
    engine::core::Ref<engine::physics::SphereCollider> _sphereCollider;
    bool _triggerEnabled = true;
};

}  // namespace FloeRunner

template <>
struct engine::assets::EnumNames<FloeRunner::Geyser::GeyserStatus> {
    static constexpr std::array<std::string_view, 5> names{"WaitForEmission", "PrepareForEmission",
                                                           "Emission", "Disabled", "Closing"};
};
