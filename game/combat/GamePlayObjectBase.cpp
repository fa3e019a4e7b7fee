#include "game/combat/GamePlayObjectBase.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/ForEachComponentBelow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/buffs/BuffObj.h"
#include "game/combat/IDeadAware.h"
#include "game/combat/Meta.h"
#include "game/core/CurrentCamera.h"
#include "game/core/GameManager.h"
#include "game/effects/Flashing.h"
#include "game/effects/GamePlayCamera.h"
#include "game/level/LevelInfo.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

ENGINE_REFLECT(GamePlayObjectBase, engine::Behaviour, r) {
    r.Field("destroyAfterDead", &GamePlayObjectBase::destroyAfterDead)
        .Field("subCollidCategory", &GamePlayObjectBase::subCollidCategory)
        .Field("deadAudioEvent", &GamePlayObjectBase::deadAudioEvent)
        .Field("spawnAudioEvent", &GamePlayObjectBase::spawnAudioEvent)
        .Field("lifeEndAudioEvent", &GamePlayObjectBase::lifeEndAudioEvent)
        .Field("onHitAudioEvent", &GamePlayObjectBase::onHitAudioEvent)
        .Field("isDead", &GamePlayObjectBase::isDead)
        .Field("invulnerableTimeAfterTakeDamage",
               &GamePlayObjectBase::invulnerableTimeAfterTakeDamage, engine::AtLeast(0).Warn())
        .Field("maxHP", &GamePlayObjectBase::maxHP, engine::AtLeast(0).Warn())
        .Field("initialHPAsMaxHP", &GamePlayObjectBase::initialHPAsMaxHP)
        .Field("initialHP", &GamePlayObjectBase::initialHP, engine::AtLeast(0).Warn())
        .Field("cameraShakeDescOnDead", &GamePlayObjectBase::cameraShakeDescOnDead)
        .Field("deadIfOutOfBound", &GamePlayObjectBase::deadIfOutOfBound)
        .Field("extentBoundToView", &GamePlayObjectBase::extentBoundToView)
        .Field("outOfBoundSurvivalTime", &GamePlayObjectBase::outOfBoundSurvivalTime,
               engine::AtLeast(0).Warn())
        .Field("effectiveRadius", &GamePlayObjectBase::effectiveRadius, engine::AtLeast(0).Warn())
        .Field("flashingWhenHit", &GamePlayObjectBase::flashingWhenHit)
        .Field("tracingPriority", &GamePlayObjectBase::tracingPriority)
        .Field("timeLastTakenDamage", &GamePlayObjectBase::timeLastTakenDamage)
        .Field("invulnerableAlsoDisableCollider",
               &GamePlayObjectBase::invulnerableAlsoDisableCollider)
        .Field("invulnerable2", &GamePlayObjectBase::invulnerable2)
        .Field("lifeSpan", &GamePlayObjectBase::lifeSpan, engine::AtLeast(0).Warn())
        .Field("timeSpawnned", &GamePlayObjectBase::timeSpawnned);
}

namespace {

// Narrowed to float to match the time fields it is subtracted from or stored in.
float FixedTimeOf(const engine::World& world) {
    return static_cast<float>(world.time().fixedTime);
}

glm::vec2 PositionOf(const engine::Transform& transform) {
    const glm::vec3 p = transform.position();
    return {p.x, p.y};
}

struct DeadListener {
    engine::Ref<engine::Component> component;
    IDeadAware* target = nullptr;
};

// Tells the object's IDeadAware components, in component order, from a list taken before the
// first is told: a listener may add or remove components, and one it destroys at once is
// skipped. Every death on the thread shares one list, a death set off by a listener using the
// part past the list of the death it interrupts, so deaths allocate nothing once it has grown.
void TellDeadListeners(const engine::GameObject& object, DeadCause cause) {
    thread_local std::vector<DeadListener> listeners;
    const std::size_t first = listeners.size();
    for (const auto& c : object.components())
        if (!c->isPendingDestroy())
            if (auto* aware = engine::ComponentCast<IDeadAware>(c.get()))
                listeners.push_back({c.get(), aware});
    const std::size_t end = listeners.size();
    struct Release {
        std::size_t first;
        ~Release() {
            listeners.erase(listeners.begin() + static_cast<std::ptrdiff_t>(first),
                            listeners.end());
        }
    } release{first};
    // By index: a nested death may grow (and move) the list.
    for (std::size_t i = first; i < end; ++i)
        if (listeners[i].component.get())
            listeners[i].target->OnDead(cause);
}

} // namespace

// ---- Hooks ----------------------------------------------------------------------------------

void GamePlayObjectBase::Awake() {
    // Overwrites maxHP with a plain number, so a later change to initialHP does not move the
    // ceiling.
    if (initialHPAsMaxHP)
        maxHP = FzFloatExprValue(initialHP.Eval(&gameObject()));
}

void GamePlayObjectBase::OnEnable() {
    RefreshComponentLookups();
}

void GamePlayObjectBase::RefreshComponentLookups() {
    // A pooled copy is switched on at every take, and LateUpdate runs every frame; the object's
    // components seldom change in between.
    if (!componentsStamp_.Stale(gameObject()))
        return;
    componentsStamp_.Take(gameObject());
    flashingCmp_ = GetComponent<Flashing>();
    body_ = GetComponent<engine::Rigidbody2D>();
}

void GamePlayObjectBase::Start() {
    // Without this, the first LateUpdate would measure from the origin: an object starting at (0,
    // 50) would get the tangent (0, 1) without having moved.
    prevPosition_ = PositionOf(transform());
    // Written directly instead of through SetHP, so the starting value sets off no listener, flash
    // or death check.
    _hp = initialHP.Eval(nullptr);
    outOfBoundCountDown_ = outOfBoundSurvivalTime;
    timeSpawnned = FixedTimeOf(world());
    engine::Audio::PostEvent(spawnAudioEvent, &gameObject());
}

void GamePlayObjectBase::OnPooled() {
    hasEverInsideBound_ = false;
    isDead = false;
}

void GamePlayObjectBase::OnUnpooled() {
    // The old position belongs to the previous use; kept, the jump to the new place would count as
    // movement.
    prevPosition_ = PositionOf(transform());
    hasEverInsideBound_ = false;
    isDead = false;
    // Restarts the lifetime. With a life of 5 seconds and 10 seconds spent in the pool, the old
    // start time would end the object on its next physics step.
    timeSpawnned = FixedTimeOf(world());
    engine::Audio::PostEvent(spawnAudioEvent, &gameObject());
}

// ---- Hit points -----------------------------------------------------------------------------

void GamePlayObjectBase::SetHP(float newHp) {
    const bool invulnerable = IsInvulnerable();
    // Only drops are refused, so healing still works while invulnerable. A refused write returns
    // before OnHpChanged, and listeners hear nothing.
    if (newHp < _hp && invulnerable)
        return;
    const float oldHp = _hp;
    _hp = newHp;
    OnHpChanged(oldHp);
}

void GamePlayObjectBase::OnHpChanged(float oldHp) {
    // Listeners see the value before it is clamped.
    if (!DelegateOnHPChanged.empty())
        DelegateOnHPChanged.Invoke(oldHp);
    if (oldHp > _hp) {
        if (flashingWhenHit)
            if (Flashing* flashing = flashingCmp_.get())
                flashing->StartFlashing(0.2f, 10.0f);
        // Opens the invulnerability window before OnHurt runs, so a listener that hurts the object
        // again already meets it. With a window of 0.5, a drop at 10.0 blocks further drops until
        // 10.5.
        timeLastTakenDamage = FixedTimeOf(world());
        if (!OnHurt.empty())
            OnHurt.Invoke();
    }
    // The ceiling is applied after the listeners: healing 100 of 100 by 20 shows them 120, then
    // leaves 100. There is no lower clamp, so an overkill value stays negative and counts as dead.
    const float max = maxHP.Eval(nullptr);
    if (_hp > max)
        _hp = max;
    if (_hp <= 0)
        Dead(DeadCause::killed);
}

void GamePlayObjectBase::TakeDamage(const DamageInfoBase& dmgInfo,
                                    GamePlayObjectBase* /*dmgOwner*/) {
    // Unlike a hit inside the window, a hit on a dead or forced-invulnerable object makes no sound
    // either.
    if (isDead || invulnerable2)
        return;
    engine::Audio::PostEvent(onHitAudioEvent, &gameObject());
    // A hit inside the window after the last drop sounds but changes nothing (SetHP refuses).
    SetHP(_hp - dmgInfo.baseDamage.Eval(nullptr));
}

bool GamePlayObjectBase::IsInvulnerable() {
    if (invulnerable2)
        return true;
    // The starting value of -100 keeps a new object vulnerable at time 0 for windows up to 100
    // seconds. With a window of 0 the test 0 < 0 fails, so several hits can land in the same step.
    return FixedTimeOf(world()) - timeLastTakenDamage < invulnerableTimeAfterTakeDamage;
}

float GamePlayObjectBase::LifetimeRemain() const {
    // A life of 5 spawned at 12 has 3 seconds left at 14. The result is not clamped and turns
    // negative once the life is over.
    return lifeSpan.Eval(nullptr) - (FixedTimeOf(world()) - timeSpawnned);
}

// ---- Death ----------------------------------------------------------------------------------

void GamePlayObjectBase::Dead(DeadCause cause) {
    // `dying_` also stops a death that a death listener sets off again (a listener lowering
    // the hit points of its own object would otherwise recurse without end); `isDead` itself
    // only turns true once every listener ran.
    if (isDead || dying_)
        return;
    dying_ = true;
    if (LevelInfo* info = LevelInfo::Find())
        info->OnGamePlayObjectDead(&gameObject());
    if (cause == DeadCause::endOfLife)
        engine::Audio::PostEvent(lifeEndAudioEvent, &gameObject());
    if (cause == DeadCause::killed) {
        if (!cameraShakeDescOnDead.empty())
            GamePlayCamera::ShakeCamera(cameraShakeDescOnDead);
        engine::Audio::PostEvent(deadAudioEvent, &gameObject());
        ReportKillMissions();
    }
    // A listener may remove the object at once (DestroyImmediate): nothing of it is touched
    // after that.
    const engine::Ref<GamePlayObjectBase> self(this);
    TellDeadListeners(gameObject(), cause);
    if (!self)
        return;
    isDead = true;
    dying_ = false;
    if (destroyAfterDead)
        world().Destroy(&gameObject());
}

void GamePlayObjectBase::ReportKillMissions() const {
    const Meta* meta = GetComponent<Meta>();
    GameManager* manager = GameManager::Instance;
    if (!meta || !manager || !manager->gameData)
        return;
    for (const std::string& t : meta->types)
        manager->gameData->AddMissionProgress("kill" + t, 1);
}

// ---- Physics step ---------------------------------------------------------------------------

bool GamePlayObjectBase::PlayArea(engine::Rect& area) const {
    const LevelInfo* info = LevelInfo::Find();
    if (!info)
        return false;
    area = info->PlayableRect();
    if (!extentBoundToView)
        return true;
    const engine::Camera* camera = CurrentGameCamera();
    if (!camera)
        return true;
    const glm::vec3 a = camera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f});
    const glm::vec3 b = camera->ViewportToWorldPoint({1.0f, 1.0f, 0.0f});
    area = engine::Rect::MinMaxRect(std::min(area.xMin(), a.x), std::min(area.yMin(), a.y),
                                    std::max(area.xMax(), b.x), std::max(area.yMax(), b.y));
    return true;
}

void GamePlayObjectBase::FixedUpdate() {
    engine::World& w = world();
    const auto& clock = w.time();
    // A death below may remove the object at once.
    const engine::Ref<GamePlayObjectBase> self(this);

    // Outside a level there is no play area: nothing is inside or outside it.
    engine::Rect area;
    if (PlayArea(area)) {
        const glm::vec2 p = PositionOf(transform());
        // The square has its corner at the position and grows towards +x and +y only.
        const bool overlaps =
            engine::Rect(p.x, p.y, effectiveRadius, effectiveRadius).Overlaps(area);
        if (overlaps)
            hasEverInsideBound_ = true;
        if (deadIfOutOfBound) {
            if (!hasEverInsideBound_ || overlaps) {
                outOfBoundCountDown_ = outOfBoundSurvivalTime;
            } else {
                outOfBoundCountDown_ -= static_cast<float>(clock.fixedDeltaTime);
                if (outOfBoundCountDown_ <= 0)
                    Dead(DeadCause::endOfLife);
                if (!self)
                    return;
            }
        }
    }

    if (static_cast<float>(clock.time) - timeSpawnned > lifeSpan.Eval(nullptr))
        Dead(DeadCause::endOfLife);
    if (!self)
        return;

    const bool invulnerable = IsInvulnerable();
    if (invulnerable != oldInvulnerable_ && invulnerableAlsoDisableCollider)
        for (const auto& c : gameObject().components())
            if (auto* collider = engine::ComponentCast<engine::Collider2D>(c.get()))
                collider->SetEnabled(!invulnerable);
    oldInvulnerable_ = invulnerable;
}

// ---- Frame ----------------------------------------------------------------------------------

void GamePlayObjectBase::LateUpdate() {
    RefreshComponentLookups();
    const engine::Rigidbody2D* body = body_;
    const glm::vec2 current = body ? body->position() : PositionOf(transform());
    const glm::vec2 delta = current - prevPosition_;
    const float length = glm::length(delta);
    const glm::vec2 direction = length > 0.00001f ? delta / length : glm::vec2(0.0f);
    if (glm::length(direction) > 0.01f)
        tangent_ = direction;
    prevPosition_ = current;
}

// ---- Buff tint ------------------------------------------------------------------------------

void GamePlayObjectBase::SetBuffColorOverride(const BuffObj& buff) {
    engine::Log::Info("[buff color] {0} set override color to {1}", gameObject().name(),
                      buff.colorOverride);
    ApplyBuffColor(buff.colorOverride, 1.0f);
}

void GamePlayObjectBase::RemoveBuffColorOverride(const BuffObj& buff) {
    engine::Log::Info("[buff color] {0} removed override color {1}", gameObject().name(),
                      buff.colorOverride);
    // The colour is written again; an earlier buff's colour is not brought back.
    ApplyBuffColor(buff.colorOverride, 0.0f);
}

void GamePlayObjectBase::ApplyBuffColor(const engine::Color& color, float enable) {
    static const int colorId = engine::Material::PropertyToID("BuffOverrideColor");
    static const int enableId = engine::Material::PropertyToID("EnableBuffOverrideColor");
    // Inactive children too, so a part switched on later shows the same tint.
    engine::ForEachComponentBelow<engine::Renderer>(gameObject(), [&](engine::Renderer& renderer) {
        renderer.material().SetColor(colorId, color);
        renderer.material().SetFloat(enableId, enable);
    });
}

} // namespace Vexa
