/*
 * Spawns particle systems and objects and fires weapons when the object dies, each entry only for
 * the causes it is flagged for. OnDead() walks the three lists in that order, asks CauseMatched()
 * about each entry and skips those whose handle yields nothing.
 */
#include "game/level/PlayEffectsByEvent.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/weapons/WeaponBase.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(SpawnObjectOnDead, r) {
    r.Field("objectToSpawn", &SpawnObjectOnDead::objectToSpawn);
    r.Field("spawnOnLifeEnded", &SpawnObjectOnDead::spawnOnLifeEnded);
    r.Field("spawnOnKilled", &SpawnObjectOnDead::spawnOnKilled);
}

ENGINE_REFLECT_RECORD(SpawnParticleOnDead, r) {
    r.Field("objectToSpawn", &SpawnParticleOnDead::objectToSpawn);
    r.Field("spawnOnLifeEnded", &SpawnParticleOnDead::spawnOnLifeEnded);
    r.Field("spawnOnKilled", &SpawnParticleOnDead::spawnOnKilled);
}

ENGINE_REFLECT(PlayEffectsByEvent, engine::Behaviour, r) {
    r.Field("particlesOnDead", &PlayEffectsByEvent::particlesOnDead);
    r.Field("spawnObjectOnDead", &PlayEffectsByEvent::spawnObjectOnDead);
    r.Field("fireWeaponOnDead", &PlayEffectsByEvent::fireWeaponOnDead);
}

// An entry with only the killed flag matches DeadCause_killed but not DeadCause_endOfLife. With
// both flags clear, or for any other cause, the result is false.
bool PlayEffectsByEvent::CauseMatched(DeadCause cause, bool lifeEnd, bool killed) {
    return (cause == DeadCause_endOfLife && lifeEnd) || (cause == DeadCause_killed && killed);
}

void PlayEffectsByEvent::OnDead(DeadCause cause) {
    if (!enabled())
        return;
    engine::World& w = world();
    // Position and rotation are read once, before anything spawns, so all copies share one pose
    // even if code run by a spawn moves this object.
    const glm::vec3 position = transform().position();
    const glm::quat rotation = transform().rotation();
    // Index loops over copies of the handles: a spawned object's start or a volley may change
    // this component's lists.
    for (std::size_t i = 0; i < particlesOnDead.size(); ++i) {
        // The size is read again on each round: an entry appended meanwhile is still visited, and
        // a cleared list ends the loop.
        const SpawnParticleOnDead entry = particlesOnDead[i];
        if (!CauseMatched(cause, entry.spawnOnLifeEnded, entry.spawnOnKilled))
            continue;
        if (const engine::ParticleSystem* particles = entry.objectToSpawn.get())
            if (engine::ParticleSystem* copy = w.Instantiate(*particles, position, rotation))
                copy->Play();
    }
    for (std::size_t i = 0; i < spawnObjectOnDead.size(); ++i) {
        const SpawnObjectOnDead entry = spawnObjectOnDead[i];
        if (!CauseMatched(cause, entry.spawnOnLifeEnded, entry.spawnOnKilled))
            continue;
        if (const engine::GameObject* original = entry.objectToSpawn.get())
            w.Instantiate(*original, position, rotation);
    }
    for (std::size_t i = 0; i < fireWeaponOnDead.size(); ++i) {
        const FireWeaponOnDead entry = fireWeaponOnDead[i];
        if (!CauseMatched(cause, entry.spawnOnLifeEnded, entry.spawnOnKilled))
            continue;
        // Unlike in the loops above, nothing is cloned: the referenced weapon itself is told to
        // shoot, and the pose read earlier is not passed to it.
        if (WeaponBase* weapon = entry.weaponToFire.get())
            weapon->ShootProjectiles();
    }
}

} // namespace Vexa
