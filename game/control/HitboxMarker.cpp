/*
 * Shows a ring over the object's hit circle while it moves slowly in a level, or throughout the
 * level when the setting asks for it. Start sizes the ring and sets its first state, then
 * LateUpdate measures the speed from the change of position.
 */
#include "game/control/HitboxMarker.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/effects/FeedbackSettings.h"

namespace Vexa {

ENGINE_REFLECT(HitboxMarker, engine::Behaviour, r) {
    r.Field("marker", &HitboxMarker::marker)
        .Field("collider", &HitboxMarker::collider)
        .Field("slowSpeed", &HitboxMarker::slowSpeed, engine::AtLeast(0).Warn());
}

bool HitboxMarker::Visible(bool inLevel, bool alwaysShow, float speed, float slow) {
    // The comparison is strict, so a slow limit of 0 shows the ring only through the setting.
    return inLevel && (alwaysShow || speed < slow);
}

bool HitboxMarker::InLevel() {
    return GameManager::Instance && GameManager::Instance->isInLevel;
}

void HitboxMarker::Start() {
    lastPosition_ = glm::vec2(transform().position());
    FitToCollider();
    if (engine::SpriteRenderer* ring = marker.get()) {
        // No speed is known yet, so the setting alone decides inside a level.
        shown_ = InLevel() && FeedbackSettings::alwaysShowHitbox();
        ring->SetEnabled(shown_);
    }
}

void HitboxMarker::LateUpdate() {
    engine::SpriteRenderer* ring = marker.get();
    if (!ring)
        return;
    const glm::vec2 position = glm::vec2(transform().position());
    const float dt = static_cast<float>(world().time().deltaTime);
    // A frame without time (a paused game) keeps what was shown.
    if (dt > 0.0f) {
        // Moving 0.05 units in 0.02 s gives a speed of 2.5.
        const float speed = glm::length(position - lastPosition_) / dt;
        shown_ = Visible(InLevel(), FeedbackSettings::alwaysShowHitbox(), speed, slowSpeed);
        lastPosition_ = position;
    } else if (!InLevel()) {
        // Leaving the level hides the ring even while time stands still.
        shown_ = false;
    }
    if (ring->enabled() != shown_)
        ring->SetEnabled(shown_);
}

void HitboxMarker::FitToCollider() {
    engine::SpriteRenderer* ring = marker.get();
    const engine::CircleCollider2D* circle = collider.get();
    if (!ring || !circle)
        return;
    const float drawn = ring->drawnSize().x;
    if (drawn <= 0.0f)
        return;
    // Diameter over drawn width: a radius of 0.25 and a width of 2 give a scale of 0.25.
    const float scale = 2.0f * circle->radius() / drawn;
    ring->transform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

} // namespace Vexa
