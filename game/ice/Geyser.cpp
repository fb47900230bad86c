/*
 * Runs a hazard that waits, prepares, erupts and closes in a loop until it touches the ship.
 * Update moves the shared _progress toward 1 at the current phase's own rate, sizes the markers
 * and the collider from it, and picks the next phase once it is full. _isActive says whether a hit
 * is still possible in this run: a touch clears it, which steers the cycle into Disabled, and
 * Reset sets it again. The collider is on only while _triggerEnabled holds and its radius is above
 * 0, so changes to either go through ApplyTrigger.
 */
#include "game/ice/Geyser.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Interpolation.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/crowd/ShipDeck.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/GameSound.h"
#include "game/ship/PlayerController.h"

namespace FloeRunner {

namespace {

/// Share of a full circle growth that the closing takes.
constexpr float kClosingShare = 0.2f;
/// Where the circle's growth starts again after a closing.
constexpr float kRegrowthStart = 0.2f;

void SetUniformScale(const engine::core::Ref<engine::core::GameObject>& object, float s) {
    if (object) {
        object->GetTransform().SetLocalScale(glm::vec3(s));
    }
}

float StepToOne(float p, float delta) {
    return engine::math::StepToward(p, 1.0f, delta);
}

}  // namespace

void Geyser::Reflect(engine::assets::TypeBuilder<Geyser>& type) {
    type.Base<RestartableObject>()
        .Field("_emitter", &Geyser::_emitter)
        .Field("_hitZoneRadius", &Geyser::_hitZoneRadius)
        .Field("_emissionTime", &Geyser::_emissionTime)
        .Field("_prepareTime", &Geyser::_prepareTime)
        .Field("_cooldownTime", &Geyser::_cooldownTime)
        .Field("_startDelay", &Geyser::_startDelay)
        .Field("_hitZoneCircle", &Geyser::_hitZoneCircle)
        .Field("_hitZoneDisk", &Geyser::_hitZoneDisk)
        .Field("_audioSource", &Geyser::_audioSource);
    type.State("_isActive", &Geyser::_isActive)
        .State("_progress", &Geyser::_progress)
        .State("_status", &Geyser::_status)
        .State("_sphereCollider", &Geyser::_sphereCollider);
}

void Geyser::SetPause(bool x) {
    RestartableObject::SetPause(x);
    // Only an eruption has a running column. Without this check, lifting the pause in another
    // phase would start the water early.
    if (_status != GeyserStatus::Emission || !_emitter) {
        return;
    }
    if (x) {
        _emitter->Pause();
    } else {
        _emitter->Play();
    }
}

void Geyser::Start() {
    // The base Start is not called, so the flag is set here; until then Restart ignores this
    // object.
    _started = true;
    _sphereCollider = GetGameObject().GetComponent<engine::physics::SphereCollider>();
    if (_sphereCollider) {
        _sphereCollider->SetTrigger(true);
    }
    if (_emitter) {
        // The column stops emitting on its own when the eruption ends.
        _emitter->SetDuration(_emissionTime);
    }
    // Runs after the collider lookup, because SetRadius does nothing while _sphereCollider is
    // null.
    Reset();
    ApplyVolume();
}

void Geyser::Update() {
    if (_isPaused || _status == GeyserStatus::Disabled) {
        return;
    }
    const float dt = engine::core::Time::DeltaTime();
    switch (_status) {
        case GeyserStatus::WaitForEmission:
            _progress = StepToOne(_progress, dt / _cooldownTime);
            SetUniformScale(_hitZoneCircle, Size(_progress));
            if (_progress >= 1.0f) {
                _progress = 0.0f;
                _status = GeyserStatus::PrepareForEmission;
            }
            break;
        case GeyserStatus::PrepareForEmission:
            _progress = StepToOne(_progress, dt / _prepareTime);
            SetUniformScale(_hitZoneDisk, Size(_progress));
            // Also turns the collider back on after a closing left its radius at 0. After a hit
            // the radius still grows, but _triggerEnabled keeps the collider off.
            SetRadius(Size(_progress));
            if (_progress >= 1.0f) {
                _progress = 0.0f;
                _status = GeyserStatus::Emission;
                if (_emitter) {
                    _emitter->Play();
                }
                // A source of its own bypasses the audio master, so it asks the switch itself.
                if (_audioSource && GameSound::IsEnabled()) {
                    _audioSource->Play();
                }
            }
            break;
        case GeyserStatus::Emission:
            _progress = StepToOne(_progress, dt / _emissionTime);
            if (_progress >= 1.0f) {
                _progress = 0.0f;
                // A geyser that has hit skips Closing, so its markers keep their size until a
                // restart.
                if (_isActive) {
                    _status = GeyserStatus::Closing;
                } else {
                    _status = GeyserStatus::Disabled;
                    SetTriggerEnabled(false);
                }
            }
            break;
        case GeyserStatus::Closing: {
            // With a _cooldownTime of 5 the closing takes 5 * 0.2 = 1 second. Regrowth from 0.2 to
            // 1 then takes the other 4, so both together last one cooldown.
            _progress = StepToOne(_progress, dt / (_cooldownTime * kClosingShare));
            const float a = 1.0f - _progress;
            // After a hit the collider is already off, so only the markers go on shrinking.
            if (_isActive) {
                SetRadius(a * _hitZoneRadius);
            }
            SetUniformScale(_hitZoneCircle, _hitZoneRadius * a);
            SetUniformScale(_hitZoneDisk, _hitZoneRadius * a);
            if (_progress >= 1.0f) {
                if (_isActive) {
                    _status = GeyserStatus::WaitForEmission;
                    _progress = kRegrowthStart;
                } else {
                    _status = GeyserStatus::Disabled;
                    SetTriggerEnabled(false);
                    _progress = 0.0f;
                }
            }
            break;
        }
        case GeyserStatus::Disabled:
            break;
    }
}

void Geyser::OnTriggerEnter(engine::physics::Collider& col) {
    if (!_isActive || !col.GetGameObject().CompareTag(ShipDeck::PLAYER_TAG)) {
        return;
    }
    if (PlayerController* player = PlayerController::OfCurrentManager()) {
        player->HitByGeyser(GetTransform().Position());
    }
    // Cleared even when no player controller was found. It limits the geyser to the single hit
    // that CrowdsThrownPerRun promises, and Update reads it to end the cycle.
    _isActive = false;
    SetTriggerEnabled(false);
    GameSound::Play(AudioEffectType::GeyserHitShip);
}

void Geyser::LevelRestart() {
    RestartableObject::LevelRestart();
    // Must come before Reset, which overwrites _status and with it the only sign that the column
    // is running.
    if (_status == GeyserStatus::Emission && _emitter) {
        _emitter->Stop();
    }
    Reset();
    // Reset leaves _triggerEnabled alone, so after a hit the collider would stay off without this
    // call.
    SetTriggerEnabled(true);
    ApplyVolume();
}

float Geyser::Size(float p) const {
    // With a radius of 3, p = 0.5 gives 0.1 + 2.9 * 0.5 = 1.55. The clamp keeps a negative p at
    // MIN_SIZE, which is what holds the circle still during the start delay.
    return MIN_SIZE + (_hitZoneRadius - MIN_SIZE) * std::clamp(p, 0.0f, 1.0f);
}

void Geyser::Reset() {
    _status = GeyserStatus::WaitForEmission;
    // A negative start holds the circle at its smallest for the delay.
    _progress = -_startDelay / _emissionTime;
    SetUniformScale(_hitZoneCircle, MIN_SIZE);
    SetUniformScale(_hitZoneDisk, MIN_SIZE);
    SetRadius(MIN_SIZE);
    _isActive = true;
}

void Geyser::SetRadius(float radius) {
    if (_sphereCollider) {
        _sphereCollider->SetRadius(radius);
        ApplyTrigger();
    }
}

void Geyser::SetTriggerEnabled(bool enabled) {
    _triggerEnabled = enabled;
    ApplyTrigger();
}

void Geyser::ApplyTrigger() {
    // A zone of no size hits nothing: the physics would still count a ship over the very centre
    // as touching it. Switched back on as it grows, a ship already there is met then.
    if (_sphereCollider) {
        _sphereCollider->SetEnabled(_triggerEnabled && _sphereCollider->Radius() > 0.0f);
    }
}

void Geyser::ApplyVolume() {
    if (!_audioSource) {
        return;
    }
    // Read only at start and at each level restart, so a changed setting is heard from the next
    // restart on. A setting of 0.5 gives 0.5 * 0.3 = 0.15.
    _audioSource->SetVolume(GameManager::CurrentGameSettings().SoundEffectsVolume() *
                            DEFAULT_VOLUME);
}

}  // namespace FloeRunner
