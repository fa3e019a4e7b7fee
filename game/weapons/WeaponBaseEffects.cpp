// WeaponBase: what a weapon shows and shakes besides its projectiles: the charge effect and its
// shaking, the muzzle effects (cached or per shot) and the camera shake of a volley.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/GamePlayCamera.h"
#include "game/level/EventPropagation.h"
#include "game/loadout/SocketContainer.h"
#include "game/movement/PositionNudge.h"
#include "game/weapons/WeaponBase.h"

namespace Vexa {

namespace {

// SpawnFireEffect appends this suffix to an attached effect's object name and OnPooled searches
// for it at the end of child names. Both must use the same text, or attached effects would stay
// under a pooled weapon.
constexpr std::string_view kTempFireEffect = "_TempFireEffect";

} // namespace

// Two independent shakes are switched here: the weapon's own nudge and the nudge of the object
// that owns the barrel sockets. The start and stop events depend on the first, because the
// propagation is only looked up once a PositionNudge was found on the weapon. The two flags should
// keep their values between a start and its stop, or the nudge that was started is not told to
// stop.
void WeaponBase::SetChargeShaking(bool shaking) {
    if (shakeWhileCharing)
        if (auto* nudge = GetComponent<PositionNudge>()) {
            nudge->shaking = shaking;
            if (auto* propagation = GetComponent<EventPropagation>()) {
                if (shaking)
                    propagation->SendStartShaking();
                else
                    propagation->SendStopShaking();
            }
        }
    if (shakeSocketOwnerWhileCharing)
        if (engine::GameObject* host = barrelSocketOwner.get())
            if (auto* nudge = host->GetComponent<PositionNudge>())
                nudge->shaking = shaking;
}

// The effect is made on first use and kept in chargingEffect_, so later charges get the same one
// back. The socket is looked up only at that moment; a later change of chargingEffectSocketName
// does not move an existing effect. The result is null when no original is set or the instance
// could not be made, so callers must check it.
engine::ParticleSystem* WeaponBase::ChargeEffect() {
    if (engine::ParticleSystem* made = chargingEffect_.get())
        return made;
    const engine::ParticleSystem* original = charingEffect.get();
    if (!original)
        return nullptr;
    engine::ParticleSystem* effect = world().Instantiate(*original, &transform());
    if (!effect)
        return nullptr;
    if (const Socket* socket =
            SocketContainer::GetSocket(&gameObject(), chargingEffectSocketName)) {
        effect->transform().SetLocalPosition(socket->position);
        effect->transform().SetLocalEulerZ(socket->rotation);
    } else {
        effect->transform().SetLocalPosition(glm::vec3(0.0f));
        effect->transform().SetLocalEulerZ(0);
    }
    chargingEffect_ = effect;
    return effect;
}

// Shaking and sound do not depend on the effect: a weapon without a charge effect still gets both.
void WeaponBase::StartChargeEffect() {
    engine::ParticleSystem* effect = ChargeEffect();
    SetChargeShaking(true);
    engine::Audio::PostEvent(chargingStartAudioEvent, &gameObject());
    if (effect) {
        // From the beginning, whatever it was doing.
        effect->Stop();
        effect->Clear();
        effect->Play();
    }
}

void WeaponBase::StopChargeEffect() {
    SetChargeShaking(false);
    // Reads the reference instead of calling ChargeEffect(), which would create an effect just to
    // stop it. The stopped effect stays referenced for the next charge.
    if (engine::ParticleSystem* effect = chargingEffect_.get())
        effect->Stop();
    engine::Audio::PostEvent(chargingStopAudioEvent, &gameObject());
}

// The placement comes in twice and attachFireEffect picks one: the local pair under `attach`, or
// the world pair for an effect left without a parent. Playing is up to the caller:
// PreCacheFireEffect stops the result, PlayShotFireEffect plays it. Null means there is nothing to
// show.
engine::ParticleSystem* WeaponBase::SpawnFireEffect(engine::Transform& attach,
                                                    const glm::vec3& worldPosition,
                                                    float worldRotation,
                                                    const glm::vec3& localPosition,
                                                    float localRotation) {
    const engine::ParticleSystem* original = fireEffect.get();
    if (!original)
        return nullptr;
    engine::ParticleSystem* effect = world().Instantiate(*original);
    if (!effect)
        return nullptr;
    particleTweaker.Apply(effect->gameObject());
    engine::Transform& t = effect->transform();
    if (attachFireEffect) {
        // The parent has to be set before the local position and rotation, which are relative to
        // it.
        t.SetParent(&attach, false);
        t.SetLocalPosition(localPosition);
        t.SetLocalEulerZ(localRotation);
        // Only attached effects are marked, since OnPooled looks among the weapon's children.
        // Reuse in PlayShotFireEffect does not come through here, so the suffix is added once per
        // effect.
        effect->gameObject().SetName(effect->gameObject().name() + std::string(kTempFireEffect));
    } else {
        t.SetPosition(worldPosition);
        t.SetEulerZ(worldRotation);
    }
    return effect;
}

void WeaponBase::PreCacheFireEffect() {
    // The check for barrels also guards FrameOf(0) below.
    if (spawnFireEffectPerShot || !fireEffect || barrels.empty())
        return;
    engine::GameObject& host = SocketHost();
    const SocketFrame& frame = FrameOf(0);
    const engine::Transform& t = host.transform();
    // The world angle is the sum of both z angles: a host at 90 with a frame at 15 gives 105.
    cachedFireEffect = SpawnFireEffect(host.transform(), t.TransformPoint(frame.position),
                                       t.eulerZ() + frame.rotation, frame.position, frame.rotation);
    if (engine::ParticleSystem* effect = cachedFireEffect.get())
        effect->Stop();
}

// Effects are reused through shotEffects_, and a new one is made only when none there has
// finished. Three shots with overlapping effects leave three entries; a fourth shot after the
// first effect has stopped replays that one.
void WeaponBase::PlayShotFireEffect(int barrelIndex) {
    engine::GameObject& host = SocketHost();
    const SocketFrame& frame = FrameOf(barrelIndex);
    const engine::Transform& t = host.transform();
    const glm::vec3 worldPosition = t.TransformPoint(frame.position);
    const float worldRotation = t.eulerZ() + frame.rotation;

    // A finished effect of this weapon plays again where the new one would go.
    engine::ParticleSystem* effect = nullptr;
    for (std::size_t i = 0; i < shotEffects_.size();) {
        engine::ParticleSystem* s = shotEffects_[i].get();
        if (!s || s->isPendingDestroy()) {
            // The order of the list does not matter, so the last entry fills the gap. The index
            // stays where it is because the entry moved in has not been looked at yet.
            shotEffects_[i] = shotEffects_.back();
            shotEffects_.pop_back();
            continue;
        }
        // A stopped effect on an inactive object is passed over but keeps its place in the list.
        if (s->isStopped() && s->gameObject().activeSelf()) {
            effect = s;
            break;
        }
        ++i;
    }
    if (effect) {
        // The whole placement is set again, because the previous shot may have come from another
        // barrel.
        engine::Transform& e = effect->transform();
        if (attachFireEffect) {
            e.SetParent(&host.transform(), false);
            e.SetLocalPosition(frame.position);
            e.SetLocalEulerZ(frame.rotation);
        } else {
            e.SetPosition(worldPosition);
            e.SetEulerZ(worldRotation);
        }
    } else {
        effect = SpawnFireEffect(host.transform(), worldPosition, worldRotation, frame.position,
                                 frame.rotation);
        if (!effect)
            return;
        shotEffects_.emplace_back(effect);
    }
    effect->Play();
}

void WeaponBase::OnPooled() {
    // The children are gathered first and destroyed afterwards, so that destroying one cannot
    // change the list while it is being walked.
    std::vector<engine::GameObject*> spent;
    for (const std::unique_ptr<engine::GameObject>& child : gameObject().children())
        if (child->name().ends_with(kTempFireEffect))
            spent.push_back(child.get());
    for (engine::GameObject* child : spent)
        world().Destroy(child);
}

void WeaponBase::OnDestroy() {
    if (engine::ParticleSystem* effect = cachedFireEffect.get()) {
        effect->Stop();
        world().Destroy(&effect->gameObject());
    }
    cachedFireEffect = nullptr;
    // A weapon destroyed in the middle of a charge must still end it: the socket owner's nudge can
    // sit on another object, which would go on shaking after the weapon is gone.
    if (firingState_ == FiringState::charging)
        StopChargeEffect();
}

void WeaponBase::FireShake() {
    if (!fireShakeDesc.empty())
        GamePlayCamera::ShakeCamera(fireShakeDesc);
}

} // namespace Vexa
