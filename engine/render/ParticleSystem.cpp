#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/StructFields.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine::render {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kRadiansPerDegree = 0.017453293f;
// Seconds of motion a system keeps pending at most.
constexpr double kLongestPending = 1.0;

// Calls `op` without children on every ParticleSystem below `parent`, active or not.
void ForEachDescendant(const core::Transform& parent, void (ParticleSystem::*op)(bool)) {
    for (const core::Transform* child : parent.Children()) {
        for (const auto& component : child->GetGameObject().Components()) {
            if (auto* system = dynamic_cast<ParticleSystem*>(component.get())) {
                (system->*op)(false);
            }
        }
        ForEachDescendant(*child, op);
    }
}

}  // namespace

void ParticleBurst::Reflect(assets::StructFields<ParticleBurst>& fields) {
    fields.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

void ParticleSystem::Play(bool withChildren) {
    if (_paused) {
        _paused = false;
    } else {
        _time = 0.0f;
        _emitCarry = 0.0f;
        _emitting = true;
    }
    if (withChildren) {
        ForEachDescendant(GetTransform(), &ParticleSystem::Play);
    }
}

void ParticleSystem::Pause(bool withChildren) {
    _paused = true;
    if (withChildren) {
        ForEachDescendant(GetTransform(), &ParticleSystem::Pause);
    }
}

void ParticleSystem::Stop(bool withChildren) {
    _emitting = false;
    _paused = false;
    if (withChildren) {
        ForEachDescendant(GetTransform(), &ParticleSystem::Stop);
    }
}

void ParticleSystem::Clear(bool withChildren) {
    _count = 0;
    _pendingTime = 0.0;
    _pendingArea = 0.0;
    if (withChildren) {
        ForEachDescendant(GetTransform(), &ParticleSystem::Clear);
    }
}

bool ParticleSystem::IsEmitting() const {
    return _emitting && !_paused;
}

bool ParticleSystem::IsPaused() const {
    return _paused;
}

bool ParticleSystem::IsPlaying() const {
    return IsEmitting() || _paused || ParticleCount() > 0;
}

int ParticleSystem::ParticleCount() const {
    CatchUp();
    return _count;
}

std::span<const Particle> ParticleSystem::Particles() const {
    CatchUp();
    return {_particles.data(), static_cast<std::size_t>(_count)};
}

void ParticleSystem::Reflect(assets::TypeBuilder<ParticleSystem>& type) {
    type.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("fadeOut", &ParticleSystem::fadeOut)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("screenSpace", &ParticleSystem::screenSpace)
        .Field("maxParticles", &ParticleSystem::maxParticles);
}

void ParticleSystem::Awake() {
    // A template can ask for any number; storage for billions ends the game.
    if (maxParticles > kMaxParticles) {
        core::Log::Warning(GetGameObject().Path() + ": ParticleSystem maxParticles " +
                           std::to_string(maxParticles) + " is above " +
                           std::to_string(kMaxParticles) + "; using " +
                           std::to_string(kMaxParticles));
        maxParticles = kMaxParticles;
    }
    _particles.resize(static_cast<std::size_t>(std::max(0, maxParticles)));
    if (playOnAwake) {
        Play(false);
    }
}

void ParticleSystem::Update() {
    if (_paused) {
        return;
    }
    const float dt = core::Time::DeltaTime();
    _pendingTime += dt;
    _pendingArea += _pendingTime * dt;
    // Long spans lose precision; a second's worth costs one pass.
    if (_pendingTime >= kLongestPending) {
        CatchUp();
    }
    if (_emitting) {
        AdvanceCycle(dt);
    }
}

// Per frame a particle moves by v += g dt, then x += v dt. Over frames dt_1..dt_n that adds up
// to v += g T and x += v T + g S, with T the sum of the dt_k and S the sum of t_k dt_k, t_k the
// time from the start of the span to the end of frame k: one pass, however many frames.
void ParticleSystem::CatchUp() const {
    if (_pendingTime <= 0.0) {
        return;
    }
    const auto time = static_cast<float>(_pendingTime);
    const auto area = static_cast<float>(_pendingArea);
    const glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    int kept = 0;
    for (int i = 0; i < _count; ++i) {
        Particle p = _particles[static_cast<std::size_t>(i)];
        p.age += time;
        // One born in the span's last frame has had no step to end its life in.
        if (p.age >= p.lifetime && p.age > 0.0f) {
            continue;
        }
        p.position += p.velocity * time + gravity * area;
        p.velocity += gravity * time;
        if (fadeOut) {
            p.color.a = startColor.a * (1.0f - p.age / p.lifetime);
        }
        _particles[static_cast<std::size_t>(kept++)] = p;
    }
    _count = kept;
    _pendingTime = 0.0;
    _pendingArea = 0.0;
}

void ParticleSystem::AdvanceCycle(float dt) {
    if (duration <= 0.0f) {
        _emitting = false;
        return;
    }
    float from = _time;
    float to = _time + dt;
    while (to >= duration) {
        EmitBetween(from, duration);
        if (!looping) {
            _time = duration;
            _emitting = false;
            return;
        }
        from = 0.0f;
        to -= duration;
    }
    EmitBetween(from, to);
    _time = to;
}

void ParticleSystem::EmitBetween(float from, float to) {
    for (const ParticleBurst& burst : bursts) {
        if (burst.time >= from && burst.time < to) {
            Emit(burst.count);
        }
    }
    _emitCarry += emissionRate * (to - from);
    const float whole = std::floor(_emitCarry);
    _emitCarry -= whole;
    Emit(static_cast<int>(whole));
}

void ParticleSystem::Emit(int count) {
    // Particles whose lives have ended may still hold storage until a catch-up.
    if (count > static_cast<int>(_particles.size()) - _count) {
        CatchUp();
    }
    const int room = static_cast<int>(_particles.size()) - _count;
    count = std::min(count, room);
    if (count <= 0) {
        return;
    }
    const core::Transform& transform = GetTransform();
    const glm::vec3 origin = transform.Position();
    const float cosCone = std::cos(coneAngle * kRadiansPerDegree);
    const glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    const auto bornTime = static_cast<float>(_pendingTime);
    const auto bornArea = static_cast<float>(_pendingTime * _pendingTime - _pendingArea);
    for (int i = 0; i < count; ++i) {
        // Uniform over the cap of directions within coneAngle of +Y.
        const float cosTheta = core::Random::Range(cosCone, 1.0f);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = core::Random::Range(0.0f, kTwoPi);
        const glm::vec3 direction(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        Particle& p = _particles[static_cast<std::size_t>(_count++)];
        const glm::vec3 position = origin + core::Random::InsideUnitSphere() * shapeRadius;
        const glm::vec3 velocity = transform.TransformDirection(direction) * startSpeed;
        // Stored as it would have been at the start of the pending span, so that the catch-up
        // brings it to where it is born and no further: x - v T + g (T^2 - S), v - g T, -T.
        p.position = position + glm::vec3(-velocity * bornTime + gravity * bornArea);
        p.velocity = velocity - gravity * bornTime;
        p.color = startColor;
        p.size = startSize;
        p.age = -bornTime;
        p.lifetime = startLifetime;
    }
}

}  // namespace engine::render
