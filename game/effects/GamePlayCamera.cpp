/*
 * Looks up a named shake and turns it into a kick of the camera spring plus a haptic pulse.
 * ShakeCamera is static: it starts from the game manager's current camera and finds both the shake
 * table, on a GamePlayCamera, and the spring, a RealShake, beneath it. It writes only a direction
 * and a velocity to the spring.
 */
#include "game/effects/GamePlayCamera.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/platform/Platform.h"
#include "game/core/GameManager.h"
#include "game/effects/FeedbackSettings.h"
#include "game/effects/RealShake.h"
#include "game/effects/ShakeDef.h"

namespace Vexa {

ENGINE_REFLECT(GamePlayCamera, engine::Behaviour, r) {
    r.Field("shakeDef", &GamePlayCamera::shakeDef);
}

namespace {

// Does nothing on a platform without haptics. fighterDestroy is the one strength that sends two
// pulses, one straight after the other.
void PulseFor(TapticStength strength) {
    engine::IHaptics* haptics = engine::Platform::haptics();
    if (!haptics)
        return;
    switch (strength) {
    case TapticStength::none:
        break;
    case TapticStength::light:
        haptics->Pulse(engine::HapticPulse::Selection);
        break;
    case TapticStength::medium:
        haptics->Pulse(engine::HapticPulse::Medium);
        break;
    case TapticStength::heavy:
        haptics->Pulse(engine::HapticPulse::Heavy);
        break;
    case TapticStength::fighterDestroy:
        haptics->Pulse(engine::HapticPulse::Failure);
        haptics->Pulse(engine::HapticPulse::Default);
        break;
    case TapticStength::lasting:
        haptics->Pulse(engine::HapticPulse::Default);
        break;
    }
}

} // namespace

void GamePlayCamera::ShakeCamera(std::string_view shakeName) {
    GameManager* manager = GameManager::Instance;
    engine::GameObject* camera = manager ? manager->currentCamera.get() : nullptr;
    if (!camera)
        return;
    auto* gameplayCamera = camera->GetComponentInChildren<GamePlayCamera>(true);
    auto* spring = camera->GetComponentInChildren<RealShake>(true);
    if (!gameplayCamera || !spring || !gameplayCamera->shakeDef)
        return;
    // The lookups all finish before the random generator or the spring is touched, so a shake that
    // cannot play changes neither and gives no pulse.
    const ShakeDesc* desc = gameplayCamera->shakeDef->Find(shakeName);
    if (!desc)
        return;
    // Only the direction of this random point is used. Normalising it keeps its distance from the
    // centre out of the kick, whose size comes from the velocity alone.
    glm::vec2 direction = camera->world().random().insideUnitCircle();
    // A point at the very centre has no direction to push in.
    spring->direction =
        glm::length(direction) > 0.00001f ? glm::normalize(direction) : glm::vec2(0.0f);
    // Scaled by the player's shake-strength setting.
    spring->velocity = desc->strength * FeedbackSettings::shakeStrength();
    PulseFor(desc->tapticStength);
}

} // namespace Vexa
