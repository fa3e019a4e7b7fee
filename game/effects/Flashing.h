#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Renderer;
}

namespace Vexa {

// Blinks a hit object: for a while, writes a sine wave between 0 and 1 into the material value
// "Flashing" of the object's renderer and of the renderers of the objects listed to flash
// along; 0 when it stops (also when the object goes).
class Flashing : public engine::Behaviour {
    ENGINE_OBJECT(Flashing)
public:
    // Game time the flash started.
    float startTime = 0;
    // Seconds.
    float duration = 0;
    // Blinks per second.
    float frequency = 0;
    bool flashing = false;
    // Objects that flash along; entries may be gone.
    std::vector<engine::Ref<engine::GameObject>> alsoFlahingObject;

    // (Re)starts a flash of `duration` seconds at `frequency` blinks per second.
    void StartFlashing(float duration, float frequency);
    // Writes 0 everywhere and stops.
    void StopFlashing();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Write(float value);
};

} // namespace Vexa
