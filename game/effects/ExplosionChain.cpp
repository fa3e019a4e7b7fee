/*
 * Plays a timed series of pooled effects followed by a closing one. OnEnable resets the clock and
 * the counters, so enabling the object again replays the whole chain. Update then spawns whatever
 * is due by the elapsed game time and goes idle after the finale.
 */
#include "game/effects/ExplosionChain.h"

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/effects/PooledEffect.h"

namespace Vexa {

ENGINE_REFLECT(ExplosionChain, engine::Behaviour, r) {
    r.Field("explosion", &ExplosionChain::explosion)
        .Field("finale", &ExplosionChain::finale)
        .Field("count", &ExplosionChain::count, engine::AtLeast(0).Warn())
        .Field("duration", &ExplosionChain::duration, engine::AtLeast(0).Warn())
        .Field("radius", &ExplosionChain::radius, engine::AtLeast(0).Warn());
}

void ExplosionChain::OnEnable() {
    startTime_ = static_cast<float>(world().time().time);
    fired_ = 0;
    finaleFired_ = false;
}

void ExplosionChain::Update() {
    if (finaleFired_)
        return;
    engine::World& w = world();
    const float elapsed = static_cast<float>(w.time().time) - startTime_;
    const glm::vec3 centre = transform().position();
    // One explosion at the start of each slice; a long frame catches up.
    const float slice = count > 0 ? duration / static_cast<float>(count) : 0.0f;
    // With count 6 and duration 1.5 a slice is 0.25 s, so explosions fall due at 0, 0.25 and so on
    // up to 1.25 s.
    while (fired_ < count && elapsed >= slice * static_cast<float>(fired_)) {
        const glm::vec2 offset = w.random().insideUnitCircle() * radius;
        PooledEffect::Spawn(w, explosion.get(), centre + glm::vec3(offset, 0.0f));
        ++fired_;
    }
    // Waits out the full duration, so the finale comes one slice after the last explosion is due.
    if (elapsed >= duration && fired_ >= count) {
        PooledEffect::Spawn(w, finale.get(), centre);
        finaleFired_ = true;
    }
}

} // namespace Vexa
