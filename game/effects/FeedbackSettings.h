#pragma once

#include <algorithm>
#include <cmath>

namespace Vexa {

// The player's comfort choices for what the game shows: no full-screen flashes when
// `reducedFlashing`, and every camera shake scaled by `shakeStrength` (0 turns shaking off).
// The settings page writes them; effects only read them.
class FeedbackSettings {
public:
    static bool reducedFlashing() { return reducedFlashing_; }
    static float shakeStrength() { return shakeStrength_; }

    static void SetReducedFlashing(bool reduced) { reducedFlashing_ = reduced; }
    // Kept within 0..2; a value that is not a number gives the normal strength.
    static void SetShakeStrength(float strength) {
        shakeStrength_ = std::isnan(strength) ? 1.0f : std::clamp(strength, 0.0f, 2.0f);
    }

private:
    static inline bool reducedFlashing_ = false;
    static inline float shakeStrength_ = 1.0f;
};

} // namespace Vexa
