/*
 * Turns a weapon's firing state into projectiles: outside calls set the state, and each physics
 * step cools the heat, counts down the charge and, when CanFire agrees, fires one volley. A volley
 * runs from the current firing pattern to its barrels, and from each barrel to a burst of
 * projectiles. Pattern texts are parsed into index lists ahead of time, so Start has to run before
 * the first volley; it also looks up the projectile pool. A projectile is spawned, given its
 * loadout slot, placed and configured before it is activated, while its mover is set up
 * afterwards. Heat, sweep position and pattern index carry over from one volley to the next.
 */
#include "game/weapons/WeaponBase.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include <glm/geometric.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/buffs/BuffContainer.h"
#include "game/combat/DamageOnColide.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/core/GameManager.h"
#include "game/level/LevelStatistics.h"
#include "game/level/WeaponEventListener.h"
#include "game/loadout/LoadoutContext.h"
#include "game/loadout/SocketContainer.h"
#include "game/movement/MovementComponent.h"
#include "game/movement/PositionNudge.h"
#include "game/movement/RotationControl.h"
#include "game/pool/IPoolableObject.h"
#include "game/pool/ObjectPool.h"
#include "game/pool/ObjectPoolManager.h"

namespace Vexa {

// The quoted names are the keys used in the data, so renaming one breaks existing data even when
// the member keeps its name.
ENGINE_REFLECT_RECORD(ProjectileInitialSetting, r) {
    r.Field("LifeSpan", &ProjectileInitialSetting::LifeSpan, engine::Above(0))
        .Field("Damage", &ProjectileInitialSetting::Damage, engine::AtLeast(0))
        .Field("Speed", &ProjectileInitialSetting::Speed)
        .Field("Acceleration", &ProjectileInitialSetting::Acceleration)
        .Field("TargetSpeed", &ProjectileInitialSetting::TargetSpeed)
        .Field("OverrideRotation", &ProjectileInitialSetting::OverrideRotation)
        .Field("RotationMin", &ProjectileInitialSetting::RotationMin)
        .Field("RotationMax", &ProjectileInitialSetting::RotationMax);
}

ENGINE_REFLECT_RECORD(WeaponBarrel, r) {
    // The upper bound on burst caps how many projectiles a single barrel shot can create. Zero is
    // allowed because the shot code raises any count below 1 to 1.
    r.Field("socketName", &WeaponBarrel::socketName)
        .Field("randomInitialOffsetX", &WeaponBarrel::randomInitialOffsetX, engine::AtLeast(0))
        .Field("randomInitialOffsetY", &WeaponBarrel::randomInitialOffsetY, engine::AtLeast(0))
        .Field("randomInitialSpread", &WeaponBarrel::randomInitialSpread, engine::InRange(0, 360))
        .Field("burst", &WeaponBarrel::burst, engine::InRange(0, 1000))
        .Field("burstCone", &WeaponBarrel::burstCone, engine::InRange(0, 360))
        .Field("useWeaponProjectileSettings", &WeaponBarrel::useWeaponProjectileSettings)
        .Field("projectileInitialSetting", &WeaponBarrel::projectileInitialSetting);
}

ENGINE_REFLECT(WeaponBase, engine::Behaviour, r) {
    // FireRate and maxHeat have to be above zero: CanFire divides by the rate, and with a maxHeat
    // of 0 its heat test would refuse every shot, even at zero heat. The pattern check is
    // registered through AfterRead because "-1" expands to the barrel list, which has to be loaded
    // by then.
    r.Field("fireAudioEvent", &WeaponBase::fireAudioEvent)
        .Field("chargingStartAudioEvent", &WeaponBase::chargingStartAudioEvent)
        .Field("chargingStopAudioEvent", &WeaponBase::chargingStopAudioEvent)
        .Field("controlledBy", &WeaponBase::controlledBy)
        .Field("weaponProjectileInitialSetting", &WeaponBase::weaponProjectileInitialSetting)
        .Field("sweep", &WeaponBase::sweep)
        .Field("resetSweepOnFireStart", &WeaponBase::resetSweepOnFireStart)
        .Field("sweepMode", &WeaponBase::sweepMode)
        .Field("sweepDrive", &WeaponBase::sweepDrive)
        .Field("sweepStart", &WeaponBase::sweepStart)
        .Field("sweepEnd", &WeaponBase::sweepEnd)
        .Field("sweepSpeed", &WeaponBase::sweepSpeed)
        .Field("lastProjectile", &WeaponBase::lastProjectile)
        .Field("currentSweep", &WeaponBase::currentSweep, engine::AtLeast(0))
        .Field("attachProjectilesToWeapon", &WeaponBase::attachProjectilesToWeapon)
        .Field("projectileLayer", &WeaponBase::projectileLayer, engine::InRange(0, 31))
        .Field("recoilDirection", &WeaponBase::recoilDirection)
        .Field("recoilLength", &WeaponBase::recoilLength, engine::AtLeast(0))
        .Field("recoilTimeSpan", &WeaponBase::recoilTimeSpan, engine::AtLeast(0))
        .Field("recoil", &WeaponBase::recoil)
        .Field("recoilSocketOwner", &WeaponBase::recoilSocketOwner)
        .Field("projectileLookAtPlayer", &WeaponBase::projectileLookAtPlayer)
        .Field("firingPatterns", &WeaponBase::firingPatterns)
        .Field("currentFiringPatternIndex", &WeaponBase::currentFiringPatternIndex,
               engine::AtLeast(0))
        .Field("barrels", &WeaponBase::barrels)
        .Field("projectile", &WeaponBase::projectile)
        .Field("initialHeat", &WeaponBase::initialHeat, engine::AtLeast(0))
        .Field("initialOverHeated", &WeaponBase::initialOverHeated)
        .Field("shakeWhileCharing", &WeaponBase::shakeWhileCharing)
        .Field("shakeSocketOwnerWhileCharing", &WeaponBase::shakeSocketOwnerWhileCharing)
        .Field("fireShakeDesc", &WeaponBase::fireShakeDesc)
        .Field("chargingTime", &WeaponBase::chargingTime, engine::AtLeast(0))
        .Field("FireRate", &WeaponBase::_firerate, engine::Above(0))
        .Field("lastShotTime", &WeaponBase::lastShotTime)
        .Field("maxHeat", &WeaponBase::maxHeat, engine::Above(0))
        .Field("coolDownRate", &WeaponBase::coolDownRate, engine::AtLeast(0))
        .Field("coolDownRateAfterOverHeated", &WeaponBase::coolDownRateAfterOverHeated,
               engine::AtLeast(0))
        .Field("heatPerShot", &WeaponBase::heatPerShot, engine::AtLeast(0))
        .Field("fireStartTime", &WeaponBase::fireStartTime)
        .Field("autoBarrelSockeOwner", &WeaponBase::autoBarrelSockeOwner)
        .Field("barrelSocketOwner", &WeaponBase::barrelSocketOwner)
        .Field("fullyCoolDown", &WeaponBase::fullyCoolDown)
        .Field("eventListener", &WeaponBase::eventListener)
        .Field("weaponName", &WeaponBase::weaponName)
        .Field("charingEffect", &WeaponBase::charingEffect)
        .Field("chargingEffectSocketName", &WeaponBase::chargingEffectSocketName)
        .Field("bindChargingEffectToSocket", &WeaponBase::bindChargingEffectToSocket)
        .Field("fireEffect", &WeaponBase::fireEffect)
        .Field("attachFireEffect", &WeaponBase::attachFireEffect)
        .Field("spawnFireEffectPerShot", &WeaponBase::spawnFireEffectPerShot)
        .Field("particleTweaker", &WeaponBase::particleTweaker)
        .AfterRead(&WeaponBase::CheckFiringPatterns);
}

namespace {

constexpr std::string_view kPlayerTag = "Player";

// Narrowed to float to match the float time fields it is stored in and compared with.
float FixedNow(const engine::World& w) {
    return static_cast<float>(w.time().fixedTime);
}

// Uniform in [-v/2, v/2]: the full width v, centred.
float CentredRandom(engine::World& w, float width) {
    // A zero or negative width gives exactly 0 and draws no random number, so a barrel without
    // spread leaves the random sequence untouched.
    if (width <= 0)
        return 0;
    return w.random().Range(-0.5f * width, 0.5f * width);
}

// Unit vector at `degrees` about z from the up axis (counter-clockwise, as rotations are).
glm::vec2 UpRotated(float degrees) {
    const float r = glm::radians(degrees);
    // 0 degrees gives (0, 1) and 90 degrees gives (-1, 0), that is, left.
    return {-std::sin(r), std::cos(r)};
}

// Strips spaces and tabs only. The result is a view into the caller's text, so that text has to
// outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

float WeaponBase::FireRate() const {
    // The cast is needed because this const getter passes its object to the buff lookup as a
    // non-const pointer. The base rate in _firerate stays unchanged; buffs are applied afresh at
    // each call.
    auto* self = const_cast<engine::GameObject*>(&gameObject());
    return BuffContainer::Evaluate(BuffContainer::GetBuffContainer(self), "firerate", _firerate);
}

void WeaponBase::Awake() {
    PreCacheFireEffect();
}

// The name is filled in before the patterns are parsed, because a parse error is logged under it.
// The pool is registered here and not in ResetForUse, so a weapon taken from a pool again keeps
// the projectile pool it already has.
void WeaponBase::Start() {
    if (weaponName.empty())
        weaponName = gameObject().name();
    RegisterProjectilePool();
    ResetForUse();
}

void WeaponBase::OnUnpooled() {
    ResetForUse();
}

// Shared by the first start and every later take from a pool. The sweep position, the pattern
// index and the time of the last shot are not reset here.
void WeaponBase::ResetForUse() {
    if (weaponName.empty())
        weaponName = gameObject().name();
    currentHeat_ = initialHeat;
    overHeated_ = initialOverHeated;
    ParseFiringPattern();
}

void WeaponBase::RegisterProjectilePool() {
    // Dropped first, so that a failed registration leaves null and not the old pool. With null,
    // SpawnProjectile makes a fresh copy of the template for each shot.
    pool_.reset();
    GameManager* manager = GameManager::Instance;
    ObjectPoolManager* pools = manager ? manager->poolManager.get() : nullptr;
    engine::GameObject* shot = projectile.get();
    if (pools && shot && pools->RegisterPool(shot, 10, 100, 10, true))
        pool_ = pools->GetPool(shot);
}

void WeaponBase::ParseFiringPattern() {
    // A weapon without patterns fires all its barrels on each volley. The default is written into
    // firingPatterns itself, so later parses find it there.
    if (firingPatterns.empty())
        firingPatterns.emplace_back("-1");
    // Parsed again at every take (the barrels may have changed), into the vectors of the last
    // parse, so a pooled shooter allocates nothing once it has fired each pattern.
    std::size_t used = 0;
    for (const std::string& text : firingPatterns) {
        if (used == parsedPatterns_.size())
            parsedPatterns_.emplace_back();
        // The slot is counted before the text is parsed, so a broken pattern still takes up a
        // beat. For example "0", "a", "1" parses to {0} and {}: volleys alternate between barrel 0
        // and a rest, and "1" is never reached.
        std::vector<int>& pattern = parsedPatterns_[used++];
        pattern.clear();
        if (const std::optional<std::string_view> bad = ParsePatternText(text, pattern)) {
            // The patterns read so far stay; the broken one fires nothing.
            engine::Log::Error("[weapon] {0}: firing pattern \"{1}\" has \"{2}\", not a "
                               "barrel index",
                               weaponName, text, *bad);
            // Indexes read before the bad piece were already appended; clearing them keeps half a
            // pattern from firing.
            pattern.clear();
            break;
        }
    }
    // Cuts off lists left over from an earlier parse that had more patterns; the pattern index
    // would otherwise cycle through them too.
    parsedPatterns_.resize(used);
}

// Returns nullopt on success, otherwise the offending piece as a view into text. An empty piece,
// as in "0,,2", also counts as an error, so callers must test whether the optional is set and not
// whether the view is empty. Indexes are appended without clearing the list first.
std::optional<std::string_view> WeaponBase::ParsePatternText(std::string_view text,
                                                             std::vector<int>& pattern) const {
    const std::string_view whole = Trim(text);
    if (whole.empty() || whole == "-1") {
        // Expands to the barrels present now, which is why patterns are parsed again when the
        // weapon is reused.
        for (int i = 0; i < static_cast<int>(barrels.size()); ++i)
            pattern.push_back(i);
        return std::nullopt;
    }
    // Success with nothing appended: an empty list is a rest beat. Such a volley still plays the
    // fire sound, adds heat and applies recoil; it just launches nothing.
    if (whole == "x" || whole == "X")
        return std::nullopt;
    std::string_view rest = whole;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view piece = Trim(rest.substr(0, comma));
        int index = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), index);
        // The whole piece has to be consumed, so "2a" is refused although it starts with a number.
        // The range is not checked here: an index beyond the barrels parses fine and is skipped
        // with a warning when the shot is fired.
        if (piece.empty() || error != std::errc{} || end != piece.data() + piece.size())
            return piece;
        pattern.push_back(index);
        if (comma == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(comma + 1);
    }
}

// Uses the same parser as the running weapon, so data passes here exactly when it parses in play.
// The parsed indexes are thrown away; only the error matters.
void WeaponBase::CheckFiringPatterns(engine::LoadContext& ctx) {
    std::vector<int> pattern;
    for (std::size_t i = 0; i < firingPatterns.size(); ++i)
        if (const std::optional<std::string_view> bad =
                ParsePatternText(firingPatterns[i], pattern)) {
            // Both scopes have to stay alive until Fail is called, so that the error is reported
            // at the field and the position of the bad pattern.
            auto field = ctx.Push("firingPatterns");
            auto at = ctx.Push(i);
            ctx.Fail("\"" + std::string(*bad) + "\" is not a barrel index");
        }
}

void WeaponBase::SetWeaponState(WeaponState state) {
    if (state == weaponState_)
        return;
    // Only the step from idle to firing arms the charge and resets the sweep. Calling FireStart
    // again during firing therefore does not restart the charge.
    if (weaponState_ == WeaponState::idle && state == WeaponState::firing) {
        if (resetSweepOnFireStart)
            currentSweep = 0;
        chargingTimeRemain_ = chargingTime;
        SetFiringState(chargingTime > 0 ? FiringState::charging : FiringState::firing);
    }
    weaponState_ = state;
}

void WeaponBase::SetFiringState(FiringState state) {
    // UpdateFiring calls this on every step, so effects may start and stop only on a real change;
    // without this return they would restart each step.
    if (state == firingState_)
        return;
    if (state == FiringState::charging) {
        StartChargeEffect();
    } else {
        StopChargeEffect();
        if (!spawnFireEffectPerShot)
            if (engine::ParticleSystem* effect = cachedFireEffect.get())
                effect->Play();
    }
    firingState_ = state;
}

void WeaponBase::FireStart() {
    fireStartTime = FixedNow(world());
    SetWeaponState(WeaponState::firing);
}

void WeaponBase::FireEnd() {
    // Emission ends; the particles already out live on.
    if (!spawnFireEffectPerShot)
        if (engine::ParticleSystem* effect = cachedFireEffect.get())
            effect->Stop();
    if (firingState_ == FiringState::charging)
        StopChargeEffect();
    weaponState_ = WeaponState::idle;
}

void WeaponBase::FireForDuration(float duration) {
    FireStart();
    autoFiring_ = true;
    autoFiringStopTime_ = static_cast<float>(world().time().time) + duration;
}

// Skips the charge: from idle, FireStart may enter the charging phase, and the last call then
// forces firing. This lasts while a controller is set; without one, the next UpdateFiring picks
// the phase from the remaining charge time again.
void WeaponBase::DoFireAction() {
    FireStart();
    SetWeaponState(WeaponState::firing);
    SetFiringState(FiringState::firing);
}

void WeaponBase::DoChargeAction(float duration) {
    SetWeaponState(WeaponState::firing);
    SetFiringState(FiringState::charging);
    // Set last on purpose: leaving idle copies chargingTime into this counter and would overwrite
    // the duration asked for.
    chargingTimeRemain_ = duration;
}

void WeaponBase::DoIdleAction() {
    if (Firing())
        FireEnd();
    weaponState_ = WeaponState::idle;
}

void WeaponBase::SetControlled(WeaponControl* control) {
    controller_ = control;
}

bool WeaponBase::CanFire() const {
    const float now = static_cast<float>(world().time().time);
    const float rate = FireRate();
    // The rate is tested before the division because buffs may bring it to zero or below. At 10
    // volleys per second more than 0.1 s has to pass between volleys.
    if (rate <= 0 || now - lastShotTime <= 1.0f / rate)
        return false;
    // Looks ahead by one shot: a volley whose heat would reach maxHeat is refused, so shots
    // allowed by this test keep the heat below the maximum.
    if (currentHeat_ + heatPerShot >= maxHeat)
        return false;
    // With fullyCoolDown an overheated weapon waits until its heat is 0. Without it, firing
    // resumes as soon as the test above has room for one more shot.
    if (currentHeat_ > 0 && fullyCoolDown && overHeated_)
        return false;
    return firingState_ != FiringState::charging;
}

bool WeaponBase::IsEnemyWeapon() const {
    // Both layer ids are filled in together, so testing one of them is enough. They are mutable
    // because this lookup happens inside a const method.
    if (enemyLayer_ == kLayerUnknown) {
        enemyLayer_ = world().settings().NameToLayer("Enemy");
        enemyShotLayer_ = world().settings().NameToLayer("EnemyProjectile");
    }
    const int layer = gameObject().layer();
    return layer == enemyLayer_ || layer == enemyShotLayer_;
}

void WeaponBase::UpdateFiring(float dt) {
    // A controlling script owns the charge timing, so neither the countdown nor the phase is
    // touched here.
    if (controller_.get())
        return;
    chargingTimeRemain_ -= dt;
    SetFiringState(chargingTimeRemain_ > 0 ? FiringState::charging : FiringState::firing);
    // A weapon that cannot fire for heat arms its charge again.
    if (maxHeat <= currentHeat_ + heatPerShot)
        chargingTimeRemain_ = chargingTime;
}

void WeaponBase::FixedUpdate() {
    engine::World& w = world();
    const float dt = static_cast<float>(w.time().fixedDeltaTime);
    const float now = FixedNow(w);
    const float rate = overHeated_ ? coolDownRateAfterOverHeated : coolDownRate;
    // Cooling runs in idle too, and before the firing test, so heat lost in this step already
    // counts. The overheated flag is cleared only at exactly 0, which the clamp makes reachable.
    currentHeat_ = std::max(0.0f, currentHeat_ - rate * dt);
    if (currentHeat_ <= 0)
        overHeated_ = false;

    if (Firing())
        UpdateFiring(dt);
    // The phase was updated just above, so a charge that ends in this step can fire in the same
    // step. The shot time is recorded here and not in ShootProjectiles, so a volley forced from
    // outside does not delay the next regular one.
    if (firingState_ == FiringState::firing && Firing() && CanFire()) {
        lastShotTime = now;
        ShootProjectiles();
    }
    // Advanced after the volley, which therefore uses the angle from before this step. Wrapping at
    // twice the range leaves room for the way out and the way back that SweepAngle distinguishes.
    if (Firing() && sweep && sweepDrive == SweepDrive::ByTime)
        currentSweep =
            std::fmod(currentSweep + sweepSpeed.Eval(&gameObject()) * dt, 2 * SweepRange());
    // Checked last, so a volley due in the final step is still fired.
    if (autoFiring_ && autoFiringStopTime_ <= now) {
        FireEnd();
        autoFiring_ = false;
    }
}

// Ends a running charge effect when the weapon is disabled in mid-charge; the weapon and firing
// states keep their values.
void WeaponBase::OnDisable() {
    if (firingState_ == FiringState::charging)
        StopChargeEffect();
}

// Both ends are cut to whole degrees first, so 0.2 to 90.9 gives 90. The minimum of 1 keeps the
// divisions and fmod calls that use this range from working with zero.
float WeaponBase::SweepRange() const {
    const float start = std::trunc(sweepStart.Eval(&gameObject()));
    const float end = std::trunc(sweepEnd.Eval(&gameObject()));
    return std::max(1.0f, std::fabs(start - end));
}

float WeaponBase::SweepAngle() const {
    const float range = SweepRange();
    const float start = sweepStart.Eval(&gameObject());
    const float end = sweepEnd.Eval(&gameObject());
    if (std::trunc(start) == std::trunc(end))
        return start;
    // For a sweep from 0 to 90 with currentSweep at 120, TickTock is on its way back: (180 - 120)
    // / 90 gives 2/3, so 60 degrees. TickTick has started over: (120 - 90) / 90 gives 1/3, so 30
    // degrees.
    float t = currentSweep / range;
    if (currentSweep > range)
        t = sweepMode == SweepMode::TickTock ? (2 * range - currentSweep) / range
                                             : (currentSweep - range) / range;
    t = std::clamp(t, 0.0f, 1.0f);
    return start + (end - start) * t;
}

void WeaponBase::ShootProjectiles() {
    engine::Audio::PostEvent(fireAudioEvent, &gameObject());
    FireShake();
    if (engine::GameObject* listener = eventListener.get())
        if (auto* l = listener->GetComponent<WeaponEventListener>())
            l->OnShootProjectiles();

    currentHeat_ += heatPerShot;
    // Marks overheating as soon as the next shot would no longer fit. With maxHeat 1, heatPerShot
    // 0.25 and no cooling, the third shot brings the heat to 0.75 and sets the flag.
    if (currentHeat_ + heatPerShot >= maxHeat)
        overHeated_ = true;

    const int count = static_cast<int>(parsedPatterns_.size());
    // The loaded index is bounded only from below, so it may lie past the last pattern. The
    // fallback fires barrel 0 once, then replaces all patterns with the default that fires every
    // barrel.
    if (currentFiringPatternIndex < 0 || currentFiringPatternIndex >= count) {
        engine::Log::Error("{0} fire pattern error", weaponName);
        ShootProjectileFromBarrel(0);
        firingPatterns.clear();
        ParseFiringPattern();
        currentFiringPatternIndex = 0;
    } else {
        // By index: a barrel hook may not touch the patterns, but stay safe if it does.
        const std::size_t n = parsedPatterns_[currentFiringPatternIndex].size();
        for (std::size_t i = 0; i < n; ++i)
            ShootProjectileFromBarrel(parsedPatterns_[currentFiringPatternIndex][i]);
    }

    ApplyRecoil();
    // Moves once per volley, after its barrels have fired, and wraps at a single range. With a
    // range of 90 and a speed of 20, the position after 80 is 10.
    if (sweep && sweepDrive == SweepDrive::PerFire)
        currentSweep = std::fmod(currentSweep + sweepSpeed.Eval(&gameObject()), SweepRange());
    // Counted again because the fallback above may have replaced the pattern list.
    const int parsed = static_cast<int>(parsedPatterns_.size());
    currentFiringPatternIndex = parsed > 0 ? (currentFiringPatternIndex + 1) % parsed : 0;
}

void WeaponBase::ApplyRecoil() {
    const auto give = [this](engine::GameObject* target) {
        // A target that is null or has no PositionNudge simply gets no recoil. The nudge is
        // assigned, not added, so a new volley replaces a recoil still in progress.
        auto* nudge = target ? target->GetComponent<PositionNudge>() : nullptr;
        if (!nudge)
            return;
        Nudge push;
        push.dir = glm::vec2(recoilDirection.x, recoilDirection.y);
        push.length = recoilLength;
        push.pushTime = recoilTimeSpan * 0.5f;
        push.recoverTime = recoilTimeSpan * 0.5f;
        push.startTime = FixedNow(world());
        nudge->recoilNudge = push;
    };
    if (recoil)
        give(&gameObject());
    if (recoilSocketOwner)
        give(barrelSocketOwner.get());
}

engine::GameObject& WeaponBase::SocketHost() const {
    engine::GameObject* host = barrelSocketOwner.get();
    return host ? *host : const_cast<engine::GameObject&>(gameObject());
}

const WeaponBase::SocketFrame& WeaponBase::FrameOf(int barrelIndex) {
    const engine::GameObject& host = SocketHost();
    // Looked up again only when the host or the number of barrels changes. A socket that is not
    // found keeps the zero frame, which places the barrel at the host's origin. The caller has to
    // check the index first.
    if (framesHost_ != host.instanceId() || frames_.size() != barrels.size()) {
        frames_.assign(barrels.size(), SocketFrame{});
        for (std::size_t i = 0; i < barrels.size(); ++i)
            if (const Socket* socket = SocketContainer::GetSocket(&host, barrels[i].socketName))
                frames_[i] = SocketFrame{socket->position, socket->rotation};
        framesHost_ = host.instanceId();
    }
    return frames_[barrelIndex];
}

void WeaponBase::ShootProjectileFromBarrel(int barrelIndex) {
    if (barrelIndex < 0 || barrelIndex >= static_cast<int>(barrels.size())) {
        engine::Log::Warning("barrelIndex out of bound");
        return;
    }
    engine::World& w = world();
    // The hook returns a reference, so the values below come from the barrel it hands back, while
    // the socket frame is still looked up by barrelIndex.
    Barrel& barrel = ModifyBarrel(barrels[barrelIndex]);
    const engine::GameObject& host = SocketHost();
    const engine::Transform& hostTransform = host.transform();
    const engine::GameObject* context = &gameObject();
    const int count = std::max(1, static_cast<int>(barrel.burst.Eval(context)));

    const SocketFrame& frame = FrameOf(barrelIndex);
    const glm::vec3 socketWorld = hostTransform.TransformPoint(frame.position);
    const float axis = hostTransform.eulerZ() + frame.rotation;
    // Drawn once per barrel shot, so all projectiles of a burst start from the same point; only
    // the random spread is drawn for each one. TransformVector turns the offset with the host
    // without adding the host's position.
    const glm::vec3 offset(CentredRandom(w, barrel.randomInitialOffsetX.Eval(context)),
                           CentredRandom(w, barrel.randomInitialOffsetY.Eval(context)), 0.0f);
    const glm::vec3 position = socketWorld + hostTransform.TransformVector(offset);

    const float spreadWidth = barrel.randomInitialSpread.Eval(context);
    const float cone = barrel.burstCone.Eval(context);
    const float sweepAngle = sweep ? SweepAngle() : 0.0f;
    for (int i = 0; i < count; ++i) {
        // Puts each projectile in the middle of its equal slice of the cone. A burst of 3 over 30
        // degrees gives -10, 0 and 10; a single projectile gets 0.
        const float coneOffset = cone * ((static_cast<float>(i) + 0.5f) / count) - cone * 0.5f;
        const float angle = axis + CentredRandom(w, spreadWidth) + coneOffset + sweepAngle;
        engine::GameObject* shot = SpawnProjectile();
        if (!shot)
            continue;
        PlaceProjectile(*shot, barrel, position, angle, UpRotated(angle));
    }
    if (spawnFireEffectPerShot && fireEffect)
        PlayShotFireEffect(barrelIndex);
}

void WeaponBase::PlaceProjectile(engine::GameObject& shot, const Barrel& barrel,
                                 const glm::vec3& position, float angle,
                                 const glm::vec2& direction) {
    engine::World& w = world();
    const engine::GameObject* context = &gameObject();
    shot.transform().SetPosition(position);
    shot.SetLayer(projectileLayer);
    const ProjectileInitialSetting& setting = barrel.useWeaponProjectileSettings
                                                  ? weaponProjectileInitialSetting
                                                  : barrel.projectileInitialSetting;
    // OverrideRotation changes only how the projectile is turned; it still flies along the
    // barrel's angle. Aiming at the player, below, replaces both the rotation and the heading.
    float rotation = setting.OverrideRotation
                         ? w.random().Range(setting.RotationMin, setting.RotationMax)
                         : angle;
    glm::vec2 heading = direction;
    if (projectileLookAtPlayer)
        if (const engine::GameObject* player = PlayerToFace()) {
            glm::vec2 d = glm::vec2(player->transform().position()) - glm::vec2(position);
            // A projectile spawned on top of the player has no direction to normalize, so it keeps
            // the barrel's heading.
            if (glm::length(d) > 1e-5f) {
                d = glm::normalize(d);
                // Negated because rotations run counter-clockwise from up: a player straight to
                // the right gives atan2(1, 0), 90 degrees, and so a rotation of -90.
                rotation = -glm::degrees(std::atan2(d.x, d.y));
                heading = d;
            }
        }
    shot.transform().SetEulerZ(rotation);
    if (auto* turn = shot.GetComponent<RotationControl>())
        turn->targetRotation = angle;
    if (auto* damage = shot.GetComponent<DamageOnColide>()) {
        damage->damageInfo.baseDamage.useSimpleValue = true;
        damage->damageInfo.baseDamage.simpleValue = setting.Damage.Eval(context);
    }
    if (auto* body = shot.GetComponent<GamePlayObjectBase>())
        body->lifeSpan = setting.LifeSpan;
    // Runs after damage and lifespan are written, so a special weapon can override them, and
    // before activation. Changes it makes to the mover's destination, speed or acceleration are
    // overwritten further down.
    ModifyProjectile(shot);

    auto* poolable = shot.GetComponent<IPoolableObject>();
    // A pooled projectile was taken without completing the take, and this call completes it; one
    // without a pool is just activated.
    if (ObjectPool* pool = poolable ? poolable->GetPool() : nullptr)
        pool->ObjectJustOutofPool(&shot);
    else
        shot.SetActive(true);
    if (attachProjectilesToWeapon)
        shot.transform().SetParent(&transform());
    lastProjectile = &shot;
    ++LevelStatistics::Instance().shotsFired;

    if (auto* mover = shot.GetComponent<MovementComponent>()) {
        const float k = IsEnemyWeapon() ? enemyProjectileSpeedModifier : 1.0f;
        // A far point along the heading, so the projectile flies straight on instead of stopping
        // at a nearby goal. It is measured from the position the projectile has after activation
        // and parenting.
        mover->destination = shot.transform().position() + glm::vec3(heading, 0.0f) * 10000.0f;
        mover->SetTargetSpeed(k * setting.TargetSpeed.Eval(nullptr));
        mover->acceleration.useSimpleValue = true;
        mover->acceleration.simpleValue = k * setting.Acceleration.Eval(nullptr);
        mover->speed = k * setting.Speed.Eval(nullptr);
    }
}

const engine::GameObject* WeaponBase::PlayerToFace() {
    // Kept while it stays the active "Player", so an aimed volley searches no tag index.
    const engine::GameObject* player = player_.get();
    if (!player || !player->activeInHierarchy() || !player->CompareTag(kPlayerTag)) {
        engine::GameObject* found = world().FindWithTag(kPlayerTag);
        player_ = found;
        player = found;
    }
    return player;
}

ObjectPool* WeaponBase::GetProjectilePool() {
    // The manager forgets its pools when a level loads; a weapon that outlived that asks anew.
    if (pool_ && pool_->isCleared())
        RegisterProjectilePool();
    return pool_.get();
}

// May return null, when there is no template or the pool hands out nothing; the caller then skips
// that projectile. An empty-handed pool does not lead to a fresh copy.
engine::GameObject* WeaponBase::SpawnProjectile() {
    engine::GameObject* shot = nullptr;
    if (ObjectPool* pool = GetProjectilePool())
        shot = pool->GetObjectFromPoolDefered();
    else if (const engine::GameObject* original = projectile.get())
        shot = world().Instantiate(*original);
    if (shot)
        HandSlotTo(*shot);
    return shot;
}

void WeaponBase::HandSlotTo(engine::GameObject& shot) {
    const auto* own = GetComponent<LoadoutContext>();
    if (!own)
        return;
    // A member list: its capacity stays, so a shot costs no allocation.
    slotContexts_.clear();
    shot.GetComponentsInChildren(slotContexts_, true);
    for (LoadoutContext* context : slotContexts_)
        if (context->autoSlot)
            context->slot = own->slot;
    // Cleared again so that no raw pointers to this shot's components remain once the shot is
    // gone.
    slotContexts_.clear();
}

} // namespace Vexa
