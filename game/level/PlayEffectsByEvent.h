#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/DeadCause.h"
#include "game/combat/FireWeaponOnDead.h"
#include "game/combat/IDeadAware.h"

namespace Vexa {

// A template to place when an object dies, and for which causes.
struct SpawnObjectOnDead {
    ENGINE_RECORD(SpawnObjectOnDead)
public:
    engine::Ref<engine::GameObject> objectToSpawn;
    bool spawnOnLifeEnded = false;
    bool spawnOnKilled = false;
};

// A particle system to place and play when an object dies, and for which causes.
struct SpawnParticleOnDead {
    ENGINE_RECORD(SpawnParticleOnDead)
public:
    engine::Ref<engine::ParticleSystem> objectToSpawn;
    bool spawnOnLifeEnded = false;
    bool spawnOnKilled = false;
};

// Effects of its object's death, by cause: particles and objects placed where it died, and
// weapons that fire one volley. Only while enabled.
class PlayEffectsByEvent : public engine::Behaviour, public IDeadAware {
    ENGINE_OBJECT(PlayEffectsByEvent)
public:
    std::vector<SpawnParticleOnDead> particlesOnDead;
    std::vector<SpawnObjectOnDead> spawnObjectOnDead;
    std::vector<FireWeaponOnDead> fireWeaponOnDead;

    void OnDead(DeadCause cause) override;

    // An entry's flags match the cause: `lifeEnd` for an expiry, `killed` for a kill.
    static bool CauseMatched(DeadCause cause, bool lifeEnd, bool killed);
};

} // namespace Vexa
