/*
 * Recomputes opacity and placement when the object is enabled and again in each LateUpdate, both
 * from the current time and camera. Nothing here ends the object; once faded it just stays at
 * opacity 0.
 */
#include "game/effects/ScreenFlash.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/CurrentCamera.h"
#include "game/effects/FeedbackSettings.h"

namespace Vexa {

ENGINE_REFLECT(ScreenFlash, engine::Behaviour, r) {
    r.Field("peak", &ScreenFlash::peak, engine::AtLeast(0).Warn())
        .Field("duration", &ScreenFlash::duration, engine::AtLeast(0).Warn());
}

float ScreenFlash::OpacityAt(float elapsed) const {
    // Leaving early on a zero duration also keeps the division below from dividing by zero.
    if (FeedbackSettings::reducedFlashing() || duration <= 0)
        return 0.0f;
    // With peak 0.6 and duration 0.25, 0.1 s in gives 0.6 * (1 - 0.4) = 0.36.
    return peak * std::clamp(1.0f - elapsed / duration, 0.0f, 1.0f);
}

void ScreenFlash::OnEnable() {
    startTime_ = static_cast<float>(world().time().time);
    // Written at once, so a reused object does not start with the opacity its last run ended on.
    Write(OpacityAt(0.0f));
    Cover();
}

void ScreenFlash::LateUpdate() {
    Write(OpacityAt(static_cast<float>(world().time().time) - startTime_));
    Cover();
}

void ScreenFlash::Write(float opacity) {
    static const int id = engine::Material::PropertyToID("opacity");
    if (auto* renderer = GetComponent<engine::SpriteRenderer>())
        renderer->material().SetFloat(id, opacity);
}

void ScreenFlash::Cover() {
    const engine::Camera* camera = CurrentGameCamera();
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (!camera || !sprite)
        return;
    const glm::vec3 at = camera->transform().position();
    transform().SetPosition({at.x, at.y, transform().position().z});
    const glm::vec2 size = sprite->sprite.size();
    if (size.x <= 0 || size.y <= 0)
        return;
    // orthographicSize is half the view's height: size 5 and aspect 0.5 give a view 10 high and 5
    // wide, so a 2 by 2 sprite is scaled to 3 by 6.
    const float height = 2.0f * camera->orthographicSize;
    const float width = height * camera->aspect();
    // A little over the edges, so a shaking camera shows no border.
    transform().SetLocalScale({1.2f * width / size.x, 1.2f * height / size.y, 1.0f});
}

} // namespace Vexa
