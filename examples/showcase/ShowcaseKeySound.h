#pragma once

#include <optional>
#include <string>

#include "engine/input/Key.h"

#include "engine/core/Behaviour.h"

namespace Vexa {

// Posts an audio event when a key is pressed (Space by default) or the screen is tapped, and
// restarts the object's particle effect so the press is visible too.
class ShowcaseKeySound : public engine::Behaviour {
    ENGINE_OBJECT(ShowcaseKeySound)
public:
    std::string audioEvent = "fire";
    std::string key = "Space";

    void Awake() override;
    void Update() override;

private:
    std::optional<engine::Key> parsedKey_;
};

} // namespace Vexa
