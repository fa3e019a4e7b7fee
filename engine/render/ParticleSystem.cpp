/*
 * Simulates particles on the CPU and submits them as one batch of quads. Play and Stop only set
 * flags; Advance does the work, driven by LateUpdate or in small steps by Simulate. It ages and
 * moves live particles, emits new ones through EmitOver and Spawn, and runs the stop action once
 * emission has ended and no particle is left. Spawn stores positions in the space simulationSpace
 * names, and WorldPosition undoes that for GetBounds and Submit, so they must agree on it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteMesh.h"

namespace engine {

ENGINE_REFLECT_RECORD(ParticleBurst, r) {
    r.Field("time", &ParticleBurst::time);
    r.Field("count", &ParticleBurst::count, AtLeast(0).Warn());
    r.Field("cycles", &ParticleBurst::cycles);
    r.Field("interval", &ParticleBurst::interval, AtLeast(0).Warn());
    r.Field("probability", &ParticleBurst::probability, InRange(0, 1).Warn());
}

ENGINE_REFLECT_RECORD(ParticleShape, r) {
    r.Field("type", &ParticleShape::type);
    r.Field("angle", &ParticleShape::angle);
    r.Field("radius", &ParticleShape::radius, AtLeast(0).Warn());
    r.Field("arc", &ParticleShape::arc);
}

ENGINE_REFLECT(ParticleSystem, Renderer, r) {
    r.Field("duration", &ParticleSystem::duration, AtLeast(0).Warn());
    r.Field("looping", &ParticleSystem::looping);
    r.Field("playOnAwake", &ParticleSystem::playOnAwake);
    r.Field("startDelay", &ParticleSystem::startDelay);
    r.Field("startLifetime", &ParticleSystem::startLifetime, Above(0).Warn());
    r.Field("startSpeed", &ParticleSystem::startSpeed);
    r.Field("startSize", &ParticleSystem::startSize, AtLeast(0).Warn());
    r.Field("startRotation", &ParticleSystem::startRotation);
    r.Field("startColor", &ParticleSystem::startColor);
    r.Field("gravityModifier", &ParticleSystem::gravityModifier);
    r.Field("simulationSpace", &ParticleSystem::simulationSpace);
    r.Field("simulationSpeed", &ParticleSystem::simulationSpeed, AtLeast(0).Warn());
    r.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    r.Field("maxParticles", &ParticleSystem::maxParticles, AtLeast(0).Warn());
    r.Field("stopAction", &ParticleSystem::stopAction);
    r.Field("emissionEnabled", &ParticleSystem::emissionEnabled);
    r.Field("rateOverTime", &ParticleSystem::rateOverTime, AtLeast(0).Warn());
    r.Field("bursts", &ParticleSystem::bursts);
    r.Field("shape", &ParticleSystem::shape);
    r.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    r.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    r.Field("sprite", &ParticleSystem::sprite);
    r.Field("startLifetimeMultiplier", &ParticleSystem::startLifetimeMultiplier);
    r.Field("startSpeedMultiplier", &ParticleSystem::startSpeedMultiplier);
    r.Field("startSizeMultiplier", &ParticleSystem::startSizeMultiplier);
    r.Field("rateOverTimeMultiplier", &ParticleSystem::rateOverTimeMultiplier);
}

namespace {
constexpr float kGravity = 9.81f;
// A burst time on a cycle boundary belongs to the cycle it opens.
constexpr float kTimeEpsilon = 1e-6f;
} // namespace

template <class F> void ParticleSystem::ForEachSystem(bool withChildren, F&& f) {
    if (!withChildren || !gameObjectOrNull()) {
        f(*this);
        return;
    }
    // Reused: weapons call Play every physics step while they charge.
    thread_local std::vector<ParticleSystem*> systems;
    // The list is shared by all calls on a thread, so f must not start another walk over children:
    // that would clear the vector being looped over.
    systems.clear();
    gameObject().GetComponentsInChildren(systems, true);
    for (ParticleSystem* system : systems)
        f(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        // Repeated calls on an emitting system do not restart it. A system that has finished
        // emitting but still has particles does restart, which is why both flags are tested.
        if (s.playing_ && s.emitting_)
            return;
        s.playing_ = true;
        s.emitting_ = true;
        // Playing again before the old particles die cancels the stop action they were holding
        // back.
        s.stopPending_ = false;
        s.time_ = 0.0f;
        s.emitCarry_ = 0.0f;
        s.delayLeft_ = std::max(s.startDelay, 0.0f);
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        // Stopping an idle system must not set stopPending_, or the next Advance would run the
        // stop action for a system that never played.
        if (!s.playing_ && !s.emitting_)
            return;
        s.playing_ = false;
        s.emitting_ = false;
        s.stopPending_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    // Works without Play and ignores emissionEnabled and the start delay, but maxParticles still
    // applies.
    Spawn(count);
}

void ParticleSystem::Simulate(float seconds) {
    // In steps no longer than a frame, so lifetimes and bursts land as they would live.
    constexpr float kStep = 1.0f / 60.0f;
    while (seconds > 0.0f) {
        // 0.04 seconds run as two steps of 1/60 and one of about 0.0067. Advance applies
        // simulationSpeed to each step after this split.
        const float dt = std::min(seconds, kStep);
        Advance(dt);
        seconds -= dt;
    }
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (!playOnAwake)
        return;
    // With the flags reset, Play cannot return early, so each enable starts from time zero with no
    // particles.
    particles_.clear();
    playing_ = false;
    emitting_ = false;
    Play(false);
}

void ParticleSystem::LateUpdate() {
    const TimeState& clock = world().time();
    Advance(static_cast<float>(useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime));
}

void ParticleSystem::Advance(float dt) {
    dt *= simulationSpeed;
    // A stopped clock or zero simulationSpeed freezes everything, a pending stop action included.
    // The negated test also rejects NaN.
    if (!(dt > 0.0f))
        return;
    // Gravity pulls down in world space, whatever the object's turn.
    glm::vec3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
    if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0.0f)
        gravity = transform().InverseTransformDirection(gravity);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so i stays put to process it next. Removal is cheap
            // but does not keep the particles, and so their drawing order, in order of birth.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // Emission comes after the move, so new particles begin at age 0 on their spawn point and
    // first move in the next Advance.
    if (emitting_) {
        float remaining = dt;
        if (delayLeft_ > 0.0f) {
            // Only the rest of the step emits: with 0.04 of delay left and a dt of 0.1, emission
            // covers 0.06.
            const float waited = std::min(delayLeft_, remaining);
            delayLeft_ -= waited;
            remaining -= waited;
        }
        // A duration of zero means one practically endless cycle, so emission goes on until Stop.
        const float cycle = duration > 0.0f ? duration : std::numeric_limits<float>::max();
        while (remaining > 0.0f && emitting_) {
            // Steps are split at the cycle's end. With duration 1, time_ 0.9 and 0.25 remaining, a
            // looping system emits over 0.9 to 1 and then over 0 to 0.15, so bursts near the start
            // are not missed.
            const float step = std::min(remaining, cycle - time_);
            EmitOver(time_, time_ + step);
            time_ += step;
            remaining -= step;
            if (time_ >= cycle - kTimeEpsilon) {
                if (looping) {
                    time_ = 0.0f;
                } else {
                    time_ = cycle;
                    emitting_ = false;
                    // playing_ stays true here until the last particle has died.
                    stopPending_ = true;
                }
            }
        }
    }
    if (stopPending_ && particles_.empty()) {
        // The flags are cleared before the action, which may disable or destroy the object, so it
        // runs once per stop.
        stopPending_ = false;
        playing_ = false;
        switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            world().Destroy(&gameObject());
            break;
        }
    }
}

void ParticleSystem::EmitOver(float from, float to) {
    if (!emissionEnabled)
        return;
    // The carry keeps fractions between steps: at 10 per second and 1/60 second steps it gains
    // about 0.167 each time and yields a particle on the sixth.
    emitCarry_ += std::max(rateOverTime * rateOverTimeMultiplier, 0.0f) * (to - from);
    // The slack absorbs rounding, so ten per second over a tenth of a second gives one.
    const int steady = static_cast<int>(emitCarry_ + 1e-4f);
    emitCarry_ -= static_cast<float>(steady);
    Spawn(steady);
    for (const ParticleBurst& burst : bursts) {
        // The floor makes each repeat move forward in time, so a burst with unlimited cycles (zero
        // or less) still reaches the break below.
        const float interval = std::max(burst.interval, 1e-4f);
        for (int k = 0; burst.cycles <= 0 || k < burst.cycles; ++k) {
            const float at = burst.time + static_cast<float>(k) * interval;
            // The span includes from but not to, so a burst exactly between two steps fires once,
            // in the later one. A burst at or beyond the duration is never reached.
            if (at >= to)
                break;
            if (at < from)
                continue;
            // Each repeat is rolled separately, and a certain burst uses up no random number.
            if (burst.probability >= 1.0f || world().random().value() < burst.probability)
                Spawn(burst.count);
        }
    }
}

void ParticleSystem::Spawn(int count) {
    if (!gameObjectOrNull())
        return;
    // With 95 live particles and a maximum of 100, a request for 10 spawns 5. A maximum lowered
    // below the live count spawns none and removes none.
    count = std::min(count, maxParticles - particleCount());
    if (count <= 0)
        return;
    RandomGenerator& random = world().random();
    const Transform& t = transform();
    for (int n = 0; n < count; ++n) {
        glm::vec2 position{0.0f};
        glm::vec2 direction{0.0f, 1.0f};
        switch (shape.type) {
        case ParticleShapeType::None: {
            const float a = random.Range(0.0f, 360.0f);
            direction = {std::cos(glm::radians(a)), std::sin(glm::radians(a))};
            break;
        }
        case ParticleShapeType::Circle: {
            const float a = glm::radians(random.Range(0.0f, shape.arc));
            direction = {std::cos(a), std::sin(a)};
            // The square root spreads points evenly over the area: a draw of 0.25 lands at half
            // the radius, which encloses a quarter of the disc.
            position = direction * (shape.radius * std::sqrt(random.value()));
            break;
        }
        case ParticleShapeType::Cone: {
            const float along = random.Range(-1.0f, 1.0f);
            // With a radius, a single draw sets both the place on the base line and the tilt; with
            // none, the tilt gets its own draw.
            const float tilt =
                glm::radians(shape.radius > 0.0f ? shape.angle * along
                                                 : random.Range(-shape.angle, shape.angle));
            position = {along * shape.radius, 0.0f};
            direction = {-std::sin(tilt), std::cos(tilt)};
            break;
        }
        }
        Particle p;
        const float speed = startSpeed.Sample(random) * startSpeedMultiplier;
        // The floor keeps age / lifetime finite in SizeAt and Submit. Expired particles are
        // removed, so that ratio stays below 1.
        p.lifetime = std::max(startLifetime.Sample(random) * startLifetimeMultiplier, 1e-4f);
        p.size = startSize.Sample(random) * startSizeMultiplier;
        p.rotation = startRotation.Sample(random);
        p.color = startColor;
        const glm::vec3 localPosition{position, 0.0f};
        const glm::vec3 localVelocity{direction * speed, 0.0f};
        // World particles keep their spawn placement when the object moves later; local ones
        // follow it.
        if (simulationSpace == ParticleSimulationSpace::World) {
            p.position = t.TransformPoint(localPosition);
            p.velocity = t.TransformDirection(localVelocity);
        } else {
            p.position = localPosition;
            p.velocity = localVelocity;
        }
        particles_.push_back(p);
    }
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSimulationSpace::World
               ? p.position
               : transform().TransformPoint(p.position);
}

float ParticleSystem::SizeAt(const Particle& p) const {
    if (sizeOverLifetime.keys().empty())
        return p.size;
    return p.size * sizeOverLifetime.Evaluate(p.age / p.lifetime);
}

bool ParticleSystem::GetBounds(Rect& bounds) const {
    if (particles_.empty())
        return false;
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    float widest = 0.0f;
    for (const Particle& p : particles_) {
        const glm::vec2 w(WorldPosition(p));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
        widest = std::max(widest, std::abs(SizeAt(p)));
    }
    // Half the diagonal of the largest (possibly turned) quad.
    const float pad = widest * 0.7072f;
    bounds = Rect::MinMaxRect(lo.x - pad, lo.y - pad, hi.x + pad, hi.y + pad);
    return true;
}

void ParticleSystem::Submit(RenderContext& context) const {
    if (particles_.empty())
        return;
    const SpriteAsset* asset = sprite.asset();
    DrawCommand command;
    command.kind = asset ? DrawKind::Sprite : DrawKind::Disc;
    command.renderer = this;
    command.material = &material();
    command.look = MaterialLook::From(material());
    // One colour stands for the whole draw; the vertices below carry each particle's own.
    command.color = command.look.Apply(startColor);
    command.position = transform().position();
    command.texture = asset;
    command.spritePath = sprite.path();
    // Without geometry the command goes out with empty spans, and only if some particle has a
    // visible size.
    if (!context.needsGeometry()) {
        if (std::any_of(particles_.begin(), particles_.end(),
                        [this](const Particle& p) { return SizeAt(p) > 0.0f; }))
            context.Draw(command);
        return;
    }
    context.ClearGeometry();
    auto& vertices = context.vertices();
    auto& indices = context.indices();
    float widest = 0.0f;
    for (const Particle& p : particles_) {
        const float size = SizeAt(p);
        if (!(size > 0.0f))
            continue;
        widest = std::max(widest, size);
        const glm::vec2 centre(WorldPosition(p));
        const Color c =
            command.look.Apply(p.color * colorOverLifetime.Evaluate(p.age / p.lifetime));
        const float radians = glm::radians(p.rotation);
        // ax and ay are half edges at right angles. Size 2 turned by 90 degrees gives ax = (0, 1)
        // and ay = (-1, 0).
        const glm::vec2 ax = glm::vec2(std::cos(radians), std::sin(radians)) * (size * 0.5f);
        const glm::vec2 ay{-ax.y, ax.x};
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({centre - ax - ay, c, {0, 1}});
        vertices.push_back({centre + ax - ay, c, {1, 1}});
        vertices.push_back({centre + ax + ay, c, {1, 0}});
        vertices.push_back({centre - ax + ay, c, {0, 0}});
        for (int k : {0, 1, 2, 0, 2, 3})
            indices.push_back(base + k);
    }
    if (indices.empty())
        return;
    // The batch shares one picture, sized for its largest particle: 2 units at 100 pixels per unit
    // with a 400 by 200 asset gives a scale of 0.5.
    if (asset)
        command.rasterSize = SpriteRasterSize(
            *asset, widest * context.pixelsPerUnit() / std::max(asset->width(), asset->height()));
    // The spans are taken after the loop because growing the vectors may move their storage.
    command.vertices = vertices;
    command.indices = indices;
    context.Draw(command);
}

} // namespace engine
