/*
 * Answers queries about the player's comfort settings by reading the configuration at each call,
 * so nothing is cached here.
 */
#include "game/effects/FeedbackSettings.h"

#include <algorithm>

#include "game/core/GameManager.h"
#include "game/persistence/GameConfig.h"

namespace Vexa {

namespace {

// Falls back to a default-constructed configuration when there is no manager or it holds none, so
// callers get a valid reference either way.
const GameConfig& LiveConfig() {
    static const GameConfig defaults;
    const GameManager* manager = GameManager::Instance;
    return manager && manager->gameConfig ? *manager->gameConfig : defaults;
}

} // namespace

bool FeedbackSettings::reducedFlashing() {
    return LiveConfig().reducedFlashing;
}

float FeedbackSettings::shakeStrength() {
    return GameConfig::ClampShakeStrength(LiveConfig().shakeStrength);
}

bool FeedbackSettings::alwaysShowHitbox() {
    return LiveConfig().alwaysShowHitbox;
}

float FeedbackSettings::shakeScale() {
    return ShakeScale(LiveConfig());
}

// Reduced flashing caps the clamped strength at 0.5: 1.5 becomes 0.5, while 0.3 stays 0.3.
float FeedbackSettings::ShakeScale(const GameConfig& config) {
    const float strength = GameConfig::ClampShakeStrength(config.shakeStrength);
    return config.reducedFlashing ? std::min(strength, 0.5f) : strength;
}

float FeedbackSettings::BlinkFrequency(float wanted) {
    return reducedFlashing() ? std::min(wanted, kReducedBlinksPerSecond) : wanted;
}

} // namespace Vexa
