#pragma once

#include "engine/core/Behaviour.h"

namespace Vexa {

// Ends the demo: waits, reports how long the run took and asks the program to stop.
class DemoFinale : public engine::Behaviour {
    ENGINE_OBJECT(DemoFinale)
public:
    float quitAfter = 1.0f;

    void Start() override;

private:
    engine::Routine Finish();
};

} // namespace Vexa
