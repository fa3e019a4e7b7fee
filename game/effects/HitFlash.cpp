/*
 * Flashes an object's renderers when its body loses hit points. Start gathers the renderers and
 * subscribes to the body's HP delegate; a drop calls Flash, which writes the flash values and sets
 * an end time, and Update restores the materials when that time comes. flashing_ tells whether the
 * materials currently carry the flash, so each Write(true) is paired with one Write(false).
 */
#include "game/effects/HitFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/effects/PooledEffect.h"

namespace Vexa {

ENGINE_REFLECT(HitFlash, engine::Behaviour, r) {
    r.Field("duration", &HitFlash::duration, engine::AtLeast(0).Warn())
        .Field("tint", &HitFlash::tint)
        .Field("sparks", &HitFlash::sparks);
}

namespace {

int FlashId() {
    static const int id = engine::Material::PropertyToID("Flashing");
    return id;
}
int TintId() {
    static const int id = engine::Material::PropertyToID("BuffOverrideColor");
    return id;
}
int TintEnableId() {
    static const int id = engine::Material::PropertyToID("EnableBuffOverrideColor");
    return id;
}

} // namespace

// The renderers are gathered once, so children added later do not flash.
void HitFlash::Start() {
    std::vector<engine::Renderer*> found;
    gameObject().GetComponentsInChildren(found, true);
    renderers_.clear();
    for (engine::Renderer* renderer : found)
        renderers_.push_back({renderer, engine::Color::white, 0.0f});
    // A body on this object wins over one found through the parents. Without either, Flash can
    // still be called directly.
    GamePlayObjectBase* body = GetComponent<GamePlayObjectBase>();
    if (!body)
        body = gameObject().GetComponentInParent<GamePlayObjectBase>();
    body_ = body;
    // The callback captures this, so the id is kept for Unsubscribe to remove it when the
    // component is destroyed.
    if (body)
        subscription_ = body->DelegateOnHPChanged.Add([this](float oldHp) {
            // The delegate passes the old value: going from 10 to 7 flashes, while healing from 7
            // to 10 does not.
            if (const GamePlayObjectBase* b = body_.get(); b && b->Hp() < oldHp)
                Flash();
        });
}

bool HitFlash::whiteFlash() const {
    return tint == engine::Color::white;
}

void HitFlash::Flash() {
    endTime_ = static_cast<float>(world().time().time) + duration;
    // A hit during a flash only moves the end: with duration 0.06, hits at 1.00 and 1.04 end it at
    // 1.10. Writing again would save the flash tint as the colour to restore.
    if (!flashing_) {
        flashing_ = true;
        Write(true);
    }
    if (sparks)
        PooledEffect::Spawn(world(), sparks.get(), transform().position());
}

void HitFlash::Update() {
    if (flashing_ && static_cast<float>(world().time().time) >= endTime_) {
        flashing_ = false;
        Write(false);
    }
}

void HitFlash::Write(bool on) {
    for (Saved& saved : renderers_) {
        engine::Renderer* renderer = saved.renderer.get();
        if (!renderer)
            continue;
        engine::Material& material = renderer->material();
        if (whiteFlash()) {
            material.SetFloat(FlashId(), on ? 1.0f : 0.0f);
            continue;
        }
        if (on) {
            // Must be read before the tint is written below. A material lacking these properties
            // is recorded as white with the override off.
            saved.color =
                material.HasProperty(TintId()) ? material.GetColor(TintId()) : engine::Color::white;
            saved.enable =
                material.HasProperty(TintEnableId()) ? material.GetFloat(TintEnableId()) : 0.0f;
            material.SetColor(TintId(), tint);
            material.SetFloat(TintEnableId(), 1.0f);
        } else if (material.GetColor(TintId()) == tint) {
            // A buff that set its own tint during the flash keeps it.
            material.SetColor(TintId(), saved.color);
            material.SetFloat(TintEnableId(), saved.enable);
        }
    }
}

void HitFlash::OnDisable() {
    // A pooled copy comes back clean.
    if (flashing_) {
        flashing_ = false;
        Write(false);
    }
}

// An id of -1 means not subscribed, so a second call does nothing.
void HitFlash::Unsubscribe() {
    if (GamePlayObjectBase* body = body_.get(); body && subscription_ >= 0)
        body->DelegateOnHPChanged.Remove(subscription_);
    subscription_ = -1;
}

void HitFlash::OnDestroy() {
    Unsubscribe();
}

} // namespace Vexa
