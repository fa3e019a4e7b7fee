#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
} // namespace engine

namespace Vexa {

class BuffContainer;

// Plays the object's animation at its buffed movement speed: every physics step the animator's
// speed becomes the "movespeed" value of 1 (1 without a container).
class AnimatorAffecteByBuff : public engine::Behaviour {
    ENGINE_OBJECT(AnimatorAffecteByBuff)
protected:
    void Start() override;
    void FixedUpdate() override;

private:
    // Found at start.
    engine::Ref<BuffContainer> buffContainer_;
    engine::Ref<engine::Animator> animator_;
};

} // namespace Vexa
