#pragma once

#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/log/EnumNames.h"
#include "engine/render/FloatRange.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Local: particles move with the object. World: once emitted they stay where they are.
enum class ParticleSimulationSpace { Local, World };
ENGINE_ENUM_NAMES(ParticleSimulationSpace, Local, World);

// In the object's XY plane. None: from the centre in any direction. Circle: from inside a
// circle of `radius`, outward, over `arc` degrees. Cone: from a segment `radius` wide either
// side of the centre, along the object's up axis, spreading up to `angle` degrees at the ends.
enum class ParticleShapeType { None, Cone, Circle };
ENGINE_ENUM_NAMES(ParticleShapeType, None, Cone, Circle);

// What happens once the system has stopped and its last particle has died.
enum class ParticleStopAction { None, Disable, Destroy };
ENGINE_ENUM_NAMES(ParticleStopAction, None, Disable, Destroy);

struct ParticleBurst {
    ENGINE_RECORD(ParticleBurst)
public:
    // Seconds into the cycle.
    float time = 0.0f;
    int count = 10;
    // 0 repeats for as long as the system emits.
    int cycles = 1;
    float interval = 0.01f;
    float probability = 1.0f;
};

struct ParticleShape {
    ENGINE_RECORD(ParticleShape)
public:
    ParticleShapeType type = ParticleShapeType::Cone;
    float angle = 25.0f;
    float radius = 1.0f;
    float arc = 360.0f;
};

struct Particle {
    // In the simulation space.
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f; // degrees
    Color color = Color::white;
};

// Emits, moves and draws particles. Time runs in LateUpdate on the game clock (or the real
// clock with useUnscaledTime); every random draw comes from the world's generator, so a run
// with the same seed gives the same particles.
//
// JSON fields (besides Renderer's): "duration", "looping", "playOnAwake", "startDelay",
// "startLifetime", "startSpeed", "startSize", "startRotation" (numbers or [min, max]),
// "startColor", "gravityModifier", "simulationSpace", "simulationSpeed", "useUnscaledTime",
// "maxParticles", "stopAction", "emissionEnabled", "rateOverTime", "bursts", "shape",
// "sizeOverLifetime", "colorOverLifetime", "sprite", and the multipliers
// "startLifetimeMultiplier", "startSpeedMultiplier", "startSizeMultiplier",
// "rateOverTimeMultiplier".
class ParticleSystem : public Renderer {
    ENGINE_OBJECT(ParticleSystem)
public:
    float duration = 5.0f;
    bool looping = true;
    // Plays (from the start, with no particles left over) whenever the component goes live.
    bool playOnAwake = true;
    float startDelay = 0.0f;
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    FloatRange startRotation{0.0f};
    Color startColor = Color::white;
    // Times 9.81 units per second squared, downwards in world space.
    float gravityModifier = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    ParticleStopAction stopAction = ParticleStopAction::None;

    bool emissionEnabled = true;
    // Particles per second.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;
    // Over each particle's life, 0..1: multiplies its size (no keys: 1), tints its colour.
    AnimationCurve sizeOverLifetime;
    Gradient colorOverLifetime;
    // Empty: a soft round dot.
    Sprite sprite;

    float startLifetimeMultiplier = 1.0f;
    float startSpeedMultiplier = 1.0f;
    float startSizeMultiplier = 1.0f;
    float rateOverTimeMultiplier = 1.0f;

    // Play resumes nothing and restarts nothing while already playing.
    void Play(bool withChildren = true);
    // Emission ends; particles already out live on.
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    // `count` particles now, whether or not the system plays.
    void Emit(int count);
    // Advances the system by `seconds` as if that much time had passed.
    void Simulate(float seconds);

    // From Play until stopped, or, without looping, until the last particle dies.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    bool GetBounds(Rect& bounds) const override;
    void Submit(RenderContext& context) const override;

private:
    void OnEnable() override;
    void LateUpdate() override;
    void Advance(float dt);
    void EmitOver(float from, float to);
    void Spawn(int count);
    // Where a particle is in world space.
    glm::vec3 WorldPosition(const Particle& p) const;
    float SizeAt(const Particle& p) const;
    template <class F> void ForEachSystem(bool withChildren, F&& f);

    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    // Stopped with particles still alive: the stop action waits for them.
    bool stopPending_ = false;
};

} // namespace engine
