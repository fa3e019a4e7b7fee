#pragma once

#include "engine/core/Behaviour.h"

namespace Vexa {

// Placed in the intro level: reaching it marks the intro as finished in the save record.
class IntroLevelFinishedFlag : public engine::Behaviour {
    ENGINE_OBJECT(IntroLevelFinishedFlag)

protected:
    void Start() override;
};

} // namespace Vexa
