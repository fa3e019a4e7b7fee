/*
 * Runs a beam from take to give back. A take restores its full size and colour and lengthens its
 * lifetime by the opacity fade. Each fixed step then works out how far each fade has run, sets
 * opacity and width from the curves and sizes the beam. Giving it back undoes the longer lifetime.
 */
#include "game/weapons/LaserProjectile.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/LevelInfo.h"

namespace Vexa {

ENGINE_REFLECT(LaserProjectile, ProjectileBase, r) {
    r.Field("penetrateType", &LaserProjectile::penetrateType)
        .Field("maxLength", &LaserProjectile::maxLength, engine::AtLeast(0))
        .Field("length", &LaserProjectile::length, engine::AtLeast(0))
        .Field("width", &LaserProjectile::width, engine::AtLeast(0))
        .Field("maxWidth", &LaserProjectile::maxWidth, engine::AtLeast(0))
        .Field("fadingWidth", &LaserProjectile::fadingWidth, engine::AtLeast(0))
        .Field("fadeoutCurve", &LaserProjectile::fadeoutCurve)
        .Field("fadeoutWidthCurve", &LaserProjectile::fadeoutWidthCurve);
}

namespace {

float LastKeyTime(const engine::AnimationCurve& curve) {
    return curve.length() > 0 ? curve.keys().back().time : 0.0f;
}

// Makes `value` the constant `constant`, as assigning a constant value would, without making
// and registering a temporary value at every take and give back.
void SetConstant(FzFloatExprValue& value, float constant) {
    value.useSimpleValue = true;
    value.simpleValue = constant;
    value.Invalidate();
}

} // namespace

void LaserProjectile::OnUnpooled() {
    ProjectileBase::OnUnpooled();
    length = maxLength;
    width = maxWidth;
    if (auto* sprite = Sprite())
        sprite->color = engine::Color::white;
    // The fade at the end of the last life switched the collider off.
    SetColliderOn(true);
    // Evaluated once and stored as a constant, because FadeTime reads lifeSpan again at every step
    // and the end of life must not shift between them. A lifetime of 5 with a last key at 0.5
    // becomes 5.5.
    oldLifeSpan_ = lifeSpan.Eval(&gameObject());
    if (fadeoutCurve.length() > 0)
        SetConstant(lifeSpan, oldLifeSpan_ + LastKeyTime(fadeoutCurve));
    ApplySize();
}

void LaserProjectile::OnPooled() {
    ProjectileBase::OnPooled();
    // Without this the next take would add the fade again: 5, 5.5, then 6.
    SetConstant(lifeSpan, oldLifeSpan_);
}

void LaserProjectile::FindParts() {
    sprite_ = GetComponent<engine::SpriteRenderer>();
    box_ = GetComponent<engine::BoxCollider2D>();
    partsStamp_.Take(gameObject());
}

float LaserProjectile::FadeTime(const engine::AnimationCurve& curve) const {
    const float age = static_cast<float>(world().time().fixedTime) - timeSpawnned;
    // Both fades are counted back from the end of life, so a shorter curve begins later. With a
    // lifetime of 5.5, a last key at 0.5 starts the fade at age 5, and one at 0.2 at age 5.3.
    return age - (lifeSpan.Eval(&gameObject()) - LastKeyTime(curve));
}

void LaserProjectile::SetColliderOn(bool on) {
    if (auto* box = Box())
        box->SetEnabled(on);
}

void LaserProjectile::FixedUpdate() {
    ProjectileBase::FixedUpdate();
    if (!gameObject().activeInHierarchy())
        return;
    // The width the curve multiplies is held from the moment the fade begins; taking it during the
    // fade would apply the factor to an already narrowed width.
    if (FadeTime(fadeoutWidthCurve) < 0)
        fadingWidth = width;
    // ApplySize leaves the cut length in `length`, so the full one is restored before each new
    // cut.
    if (penetrateType == PenetrateType::Instante)
        length = maxLength;
    // A curve whose last key is at 0 has no fade time to normalise by.
    if (const float T = LastKeyTime(fadeoutCurve); fadeoutCurve.length() > 0 && T > 0) {
        if (const float u = FadeTime(fadeoutCurve) / T; u >= 0) {
            SetColliderOn(false);
            if (auto* sprite = Sprite())
                sprite->color = engine::Color(1, 1, 1, fadeoutCurve.Evaluate(u));
        }
    }
    if (const float T = LastKeyTime(fadeoutWidthCurve); fadeoutWidthCurve.length() > 0 && T > 0) {
        if (const float u = FadeTime(fadeoutWidthCurve) / T; u >= 0) {
            SetColliderOn(false);
            width = fadeoutWidthCurve.Evaluate(u) * fadingWidth;
        }
    }
    ApplySize();
}

void LaserProjectile::ApplySize() {
    if (auto* sprite = Sprite())
        sprite->size = {width, length};
    const engine::Transform& t = transform();
    const glm::vec3 origin = t.position();
    glm::vec3 tip = t.TransformPoint({0, length, 0});
    // Cut along the beam's own axis where it crosses the top of the play area.
    if (const LevelInfo* level = LevelInfo::Find()) {
        const float top = level->PlayableRect().yMax();
        if (tip.y > top && tip.y > origin.y) {
            // The test above keeps the divisor positive. From y 2 to y 12 with the top at 7, share
            // is 5 / 10 and half the beam stays; an origin above the top gives a negative share,
            // held at 0.
            const float share = (top - origin.y) / (tip.y - origin.y);
            tip = origin + (tip - origin) * std::max(0.0f, share);
        }
    }
    const glm::vec3 scale = t.lossyScale();
    // The distance is in world units while `length` is local, hence the division; a scale near 0
    // counts as 1.
    const float scaleY = std::fabs(scale.y) > 1e-6f ? std::fabs(scale.y) : 1.0f;
    length = glm::length(tip - origin) / scaleY;
    // Set only when they change: each set has the physics rebuild the box's shape.
    if (auto* box = Box()) {
        if (const glm::vec2 size{width, length}; box->size() != size)
            box->SetSize(size);
        // Half the length puts the box's near end at the object: length 10 gives offset 5,
        // covering 0 to 10.
        if (const glm::vec2 offset{0, length * 0.5f}; box->offset() != offset)
            box->SetOffset(offset);
    }
}

} // namespace Vexa
