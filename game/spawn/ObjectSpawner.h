#pragma once

#include <memory>
#include <vector>

#include "game/spawn/ObjectBankNode.h"
#include "game/weapons/WeaponBase.h"

namespace Vexa {

class ObjectPool;

// A weapon whose projectiles are objects (mines, drones) drawn at random from a weighted bank.
// Each drawn object is placed, turned and launched as the weapon places its projectiles.
// JSON fields: those of WeaponBase, and objectBank.
class ObjectSpawner : public WeaponBase {
    ENGINE_OBJECT(ObjectSpawner)
public:
    std::vector<ObjectBankNode> objectBank;

    // A node drawn by weight; null for an empty bank.
    const ObjectBankNode* RandomObjectFromBank();

protected:
    void Start() override;
    // A deferred take from the drawn template's pool (the weapon completes it once placed), a
    // fresh copy of a template without a pool, or nothing.
    engine::GameObject* SpawnProjectile() override;

private:
    // Registers a pool for every node's template and notes which have one.
    void RegisterBankPools();
    engine::GameObject* SpawnFromBank();
    ObjectPool* PoolOf(std::size_t node);

    bool bankUsable_ = false;
    // Per node, the pool of its template (null without one).
    std::vector<std::shared_ptr<ObjectPool>> pools_;
};

} // namespace Vexa
