#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace Vexa {

// A drawn-out destruction: `count` explosions at random points within `radius` of the object,
// evenly over `duration` seconds, then the `finale` at the centre. Lives on the root of a
// PooledEffect template whose own duration covers the chain.
class ExplosionChain : public engine::Behaviour {
    ENGINE_OBJECT(ExplosionChain)
public:
    engine::Ref<engine::GameObject> explosion;
    engine::Ref<engine::GameObject> finale;
    int count = 6;
    float duration = 1.5f;
    float radius = 1.5f;

    // Explosions set off so far in this run (the finale not counted).
    int fired() const { return fired_; }
    bool finished() const { return finaleFired_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    float startTime_ = 0;
    int fired_ = 0;
    bool finaleFired_ = false;
};

} // namespace Vexa
