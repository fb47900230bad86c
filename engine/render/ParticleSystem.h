#pragma once

#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Registered.h"

namespace engine::render {

/// A burst of `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    static void Reflect(assets::StructFields<ParticleBurst>& fields);
};

/// One live particle, in world space.
struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    glm::vec4 color;
    float size;
    float age;
    float lifetime;
};

/// Particles simulated on the CPU in world space and drawn as camera-facing quads. A cycle lasts
/// `duration` seconds; particles come at `emissionRate` per second and in `bursts`, leave the
/// object's position (within `shapeRadius`) at `startSpeed` in directions within `coneAngle`
/// degrees of the object's +Y, fall with `gravityModifier` × 9.81, and live `startLifetime`
/// seconds, fading out when `fadeOut`. At most `maxParticles` live at once; the storage is made
/// once, so a running system allocates nothing.
class ParticleSystem : public core::Component, public core::Registered<ParticleSystem> {
public:
    /// Starts emitting from the start of a cycle, or resumes a paused system where it was.
    void Play(bool withChildren = true);
    /// Freezes emission and every particle until Play.
    void Pause(bool withChildren = true);
    /// Stops emitting; particles already out live on to the end of their lives.
    void Stop(bool withChildren = true);
    /// Removes every live particle at once.
    void Clear(bool withChildren = true);

    /// Emitting (played, not paused, not stopped, the cycle not over for a one-shot system).
    bool IsEmitting() const;
    /// Paused by Pause and not yet resumed by Play (or ended by Stop).
    bool IsPaused() const;
    /// Emitting, paused, or with particles still alive.
    bool IsPlaying() const;

    /// Length of a cycle in seconds.
    float Duration() const { return duration; }
    /// Sets the length of a cycle in seconds; a running cycle ends at the new length.
    void SetDuration(float seconds) { duration = seconds; }
    /// Seconds into the current cycle.
    float CycleTime() const { return _time; }
    /// Particles alive now.
    int ParticleCount() const;
    /// The live particles, oldest first.
    std::span<const Particle> Particles() const;

    /// Declares every public field under its own name.
    static void Reflect(assets::TypeBuilder<ParticleSystem>& type);

    /// Seconds per cycle.
    float duration = 5.0f;
    /// Starts the next cycle at the end of one; otherwise emission ends with the first.
    bool looping = true;
    /// Plays when the component wakes.
    bool playOnAwake = true;
    /// Particles per second.
    float emissionRate = 10.0f;
    /// Extra particles at given times of each cycle.
    std::vector<ParticleBurst> bursts;
    /// Seconds a particle lives.
    float startLifetime = 1.0f;
    /// Units per second at emission.
    float startSpeed = 5.0f;
    /// Width of a particle's quad in world units.
    float startSize = 0.2f;
    /// Linear RGBA at emission.
    glm::vec4 startColor{1.0f};
    /// Alpha falls linearly from the start alpha to 0 over a particle's life.
    bool fadeOut = true;
    /// Multiple of 9.81 units/s² pulling particles down the world's −Y.
    float gravityModifier = 0.0f;
    /// Radius of the sphere around the object's position that particles leave from.
    float shapeRadius = 0.0f;
    /// Largest angle, in degrees, between a particle's direction and the object's +Y.
    float coneAngle = 25.0f;
    /// On an element of a screen-space canvas: the particles are drawn with the interface, in its
    /// pixels (speeds in pixels per second, sizes in pixels), and not in the scene.
    bool screenSpace = false;
    /// Most particles alive at once; read when the component wakes, and cut to kMaxParticles.
    int maxParticles = 200;
    /// The most storage a system makes, whatever a template asks for.
    static constexpr int kMaxParticles = 100000;

protected:
    /// Makes the particle storage (maxParticles) and plays when playOnAwake.
    void Awake() override;
    /// Moves the particles on by the frame's time (when they are next read), then emits.
    void Update() override;

private:
    // Ages and moves every particle by the time gone by since the last catch-up; those at the
    // end of their lives go.
    void CatchUp() const;
    // Moves the cycle on by dt seconds, emitting on the way; wraps or ends the cycle.
    void AdvanceCycle(float dt);
    // Emits the bursts whose time lies in [from, to) and the rate's share of that span.
    void EmitBetween(float from, float to);
    // Emits up to `count` new particles; those beyond the storage are dropped.
    void Emit(int count);

    // Implementation state: free to change. The particles are moved lazily, by CatchUp, when
    // something reads them: a run that draws nothing never moves them.
    mutable std::vector<Particle> _particles;
    mutable int _count = 0;
    // The time since the last catch-up, T, and the sum over its frames of the time into it at
    // each frame's end times the frame's time, S.
    mutable double _pendingTime = 0.0;
    mutable double _pendingArea = 0.0;
    float _time = 0.0f;
    float _emitCarry = 0.0f;
    bool _emitting = false;
    bool _paused = false;
};

}  // namespace engine::render
