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
    return IsEmitting() || _paused || _count > 0;
}

std::span<const Particle> ParticleSystem::Particles() const {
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
    Simulate(dt);
    if (_emitting) {
        AdvanceCycle(dt);
    }
}

void ParticleSystem::Simulate(float dt) {
    const glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    int kept = 0;
    for (int i = 0; i < _count; ++i) {
        Particle p = _particles[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        if (fadeOut) {
            p.color.a = startColor.a * (1.0f - p.age / p.lifetime);
        }
        _particles[static_cast<std::size_t>(kept++)] = p;
    }
    _count = kept;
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
    const int room = static_cast<int>(_particles.size()) - _count;
    count = std::min(count, room);
    if (count <= 0) {
        return;
    }
    const core::Transform& transform = GetTransform();
    const glm::vec3 origin = transform.Position();
    const float cosCone = std::cos(coneAngle * kRadiansPerDegree);
    for (int i = 0; i < count; ++i) {
        // Uniform over the cap of directions within coneAngle of +Y.
        const float cosTheta = core::Random::Range(cosCone, 1.0f);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = core::Random::Range(0.0f, kTwoPi);
        const glm::vec3 direction(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        Particle& p = _particles[static_cast<std::size_t>(_count++)];
        p.position = origin + core::Random::InsideUnitSphere() * shapeRadius;
        p.velocity = transform.TransformDirection(direction) * startSpeed;
        p.color = startColor;
        p.size = startSize;
        p.age = 0.0f;
        p.lifetime = startLifetime;
    }
}

}  // namespace engine::render
