#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/log/EnumNames.h"

namespace Vexa {

enum class ProgressActionType : std::int32_t {
    // The object dies at the end of its life (or is destroyed when it cannot die).
    patDead = 0,
};
ENGINE_ENUM_NAMES(ProgressActionType, patDead);

// Acts on its object once the level progress reaches `triggerProgress`, then removes itself.
class ProgressAction : public engine::Behaviour {
    ENGINE_OBJECT(ProgressAction)
public:
    ProgressActionType actionType = ProgressActionType::patDead;
    float triggerProgress = 0;

private:
    void FixedUpdate() override;
};

} // namespace Vexa
