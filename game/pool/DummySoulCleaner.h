#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Vexa {

// Removes empty holder objects (tagged "DummySoul") now and then: a holder whose pooled children
// went back to their pools would otherwise linger in the scene for ever.
class DummySoulCleaner : public engine::Behaviour {
    ENGINE_OBJECT(DummySoulCleaner)
public:
    // Seconds of real time between passes (the time scale does not slow it).
    float WaitBetweenEachClean = 5;

private:
    void Start() override;
    void OnEnable() override;

    engine::Routine CleanLoop();
    // One pass, spread over frames: at most 100 holders a frame.
    engine::Routine Clean();

    std::vector<engine::GameObject*> found_;
    std::vector<engine::Ref<engine::GameObject>> souls_;
};

} // namespace Vexa
