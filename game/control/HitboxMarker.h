#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"

namespace engine {
class CircleCollider2D;
class SpriteRenderer;
} // namespace engine

namespace Vexa {

// Shows where the fighter can be hit: a small bright ring (`marker`, on a child) sized to the
// damage collider (`collider`). It shows while the fighter moves slower than `slowSpeed` world
// units per second (careful dodging is when the exact spot matters), or always when the player
// asked for it in the settings. Only in a level: a fighter on show in the hangar has no hit box.
// JSON fields: marker, collider, slowSpeed.
class HitboxMarker final : public engine::Behaviour {
    ENGINE_OBJECT(HitboxMarker)
public:
    engine::Ref<engine::SpriteRenderer> marker;
    engine::Ref<engine::CircleCollider2D> collider;
    float slowSpeed = 4.0f;

    // The visibility rule: in a level, always with the setting, else only below the slow speed.
    static bool Visible(bool inLevel, bool alwaysShow, float speed, float slowSpeed);
    bool shown() const { return shown_; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void FitToCollider();
    static bool InLevel();

    glm::vec2 lastPosition_{0.0f};
    bool shown_ = false;
};

} // namespace Vexa
