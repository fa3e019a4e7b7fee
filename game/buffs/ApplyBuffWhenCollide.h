#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "game/buffs/BuffObj.h"

namespace Vexa {

// A trigger that gives a buff to whatever stays in it: every physics step of the contact, the
// first set entry of `buffs` is cloned and offered to the other object's container (which
// stacks it after the first step).
class ApplyBuffWhenCollide : public engine::Behaviour {
    ENGINE_OBJECT(ApplyBuffWhenCollide)
public:
    std::vector<engine::Ref<BuffObj>> buffs;

protected:
    void OnTriggerStay2D(engine::Collider2D& other) override;
};

} // namespace Vexa
