#pragma once

#include <cstdint>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/ComponentsStamp.h"
#include "engine/log/EnumNames.h"
#include "game/weapons/ProjectileBase.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
} // namespace engine

namespace Vexa {

// A beam from its object's position along its up axis, cut at the top of the play area. At the
// end of its life it fades: its collider goes off, its opacity and width follow the fade curves,
// and the fade is added to its lifetime.
// JSON fields: penetrateType, maxLength, length, width, maxWidth, fadingWidth, fadeoutCurve,
// fadeoutWidthCurve (and those of ProjectileBase).
class LaserProjectile : public ProjectileBase {
    ENGINE_OBJECT(LaserProjectile)
public:
    // Instante: the full length at once, every step; the others keep the length they are given.
    enum class PenetrateType : std::int32_t { Instante = 0, Growing = 1, Blocked = 2 };

    PenetrateType penetrateType = PenetrateType::Instante;
    float maxLength = 10;
    float length = 10;
    float width = 0.3f;
    float maxWidth = 0.3f;
    float fadingWidth = 0.3f;
    // Opacity, and the factor on the width, over the fade time.
    engine::AnimationCurve fadeoutCurve;
    engine::AnimationCurve fadeoutWidthCurve;

    // The lifetime before the fade was added.
    float oldLifeSpan() const { return oldLifeSpan_; }
    // Seconds into the fade of `curve` (negative before it begins).
    float FadeTime(const engine::AnimationCurve& curve) const;

    void OnPooled() override;
    void OnUnpooled() override;

protected:
    void FixedUpdate() override;

private:
    void ApplySize();
    void SetColliderOn(bool on);
    // The object's sprite and box, looked up again only when its components change: every take
    // and every step set both.
    void FindParts();
    engine::SpriteRenderer* Sprite() {
        if (partsStamp_.Stale(gameObject()))
            FindParts();
        return sprite_;
    }
    engine::BoxCollider2D* Box() {
        if (partsStamp_.Stale(gameObject()))
            FindParts();
        return box_;
    }

    float oldLifeSpan_ = 0;
    engine::SpriteRenderer* sprite_ = nullptr;
    engine::BoxCollider2D* box_ = nullptr;
    engine::ComponentsStamp partsStamp_;
};

ENGINE_ENUM_NAMES(LaserProjectile::PenetrateType, Instante, Growing, Blocked);

} // namespace Vexa
