#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

// Each time it is enabled (each wake of a dormant clone), its object jumps to where `target` is
// now.
// JSON fields: target.
class PosePin : public engine::Behaviour {
    ENGINE_OBJECT(PosePin)
public:
    engine::Ref<engine::GameObject> target;

private:
    void OnEnable() override;
};

} // namespace Vexa
