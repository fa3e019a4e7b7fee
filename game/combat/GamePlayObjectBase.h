#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/ComponentsStamp.h"
#include "engine/core/Event.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "game/combat/DamageInfoBase.h"
#include "game/combat/DeadCause.h"
#include "game/pool/IPoolAware.h"
#include "game/script/FzExprValue.h"

namespace engine {
class Rigidbody2D;
}

namespace Vexa {

class BuffObj;
class Flashing;

// The hit-point base of every object in a level that can be hurt or can die: enemies, bosses,
// the player's fighter, projectiles, pickups, boss cores, drones, dialogue triggers. It owns the
// hit points and their clamping, hurt notifications, the invulnerability window after a hit and
// forced invulnerability, death with its cause (told to every IDeadAware component of the
// object), the lifetime limit, death outside the play area, the buff tint and the movement
// tangent. Subclasses override the virtual operations and call these base versions.
class GamePlayObjectBase : public engine::Behaviour, public IPoolAware {
    ENGINE_OBJECT(GamePlayObjectBase)
public:
    bool destroyAfterDead = false;
    // Template data; nothing reads it.
    std::string subCollidCategory;
    // Raised when hit points drop.
    engine::Event<> OnHurt;
    // Audio event names, posted on the object.
    std::string deadAudioEvent;
    std::string spawnAudioEvent;
    std::string lifeEndAudioEvent;
    std::string onHitAudioEvent;
    bool isDead = false;
    // Seconds of invulnerability after each drop of hit points.
    float invulnerableTimeAfterTakeDamage = 0;
    FzFloatExprValue maxHP;
    // At creation, maxHP becomes the value of initialHP.
    bool initialHPAsMaxHP = false;
    FzFloatExprValue initialHP{0.0f};
    // Name of the camera shake played on a kill.
    std::string cameraShakeDescOnDead;
    bool deadIfOutOfBound = false;
    // Widen the play area by the camera's view.
    bool extentBoundToView = false;
    // Grace time outside the play area, seconds.
    float outOfBoundSurvivalTime = 0;
    // Side of the square (corner at the position, towards +x and +y) tested against the play area.
    float effectiveRadius = 1;
    bool flashingWhenHit = true;
    // Preference of homing projectiles for this object.
    int tracingPriority = 0;
    // Fixed-step time of the last drop of hit points.
    float timeLastTakenDamage = -100;
    // Own 2D colliders are off while invulnerable.
    bool invulnerableAlsoDisableCollider = true;
    // Forced invulnerability, set by scripts and events.
    bool invulnerable2 = false;
    // Seconds.
    FzFloatExprValue lifeSpan{1000000.0f};
    // Fixed-step time at start or at the last leaving of a pool.
    float timeSpawnned = 0;
    // After every accepted write of hit points, with the value before it.
    engine::Event<float> DelegateOnHPChanged;

    float Hp() const { return _hp; }
    void SetHp(float value) { SetHP(value); }
    // The only path by which hit points change after start.
    void SetHP(float newHp);
    bool Invulnerable() { return IsInvulnerable(); }
    // lifeSpan minus the time since spawning.
    float LifetimeRemain() const;
    // Unit direction of the last movement.
    glm::vec2 Tangent() const { return tangent_; }
    bool hasEverInsideBound() const { return hasEverInsideBound_; }

    virtual bool IsInvulnerable();
    void OnPooled() override;
    void OnUnpooled() override;
    // One hit; `dmgOwner` (may be null) dealt it.
    virtual void TakeDamage(const DamageInfoBase& dmgInfo, GamePlayObjectBase* dmgOwner);
    virtual void OnHpChanged(float oldHp);
    virtual void Dead(DeadCause cause);

    // The buff tint on every renderer of the object and its children.
    void SetBuffColorOverride(const BuffObj& buff);
    void RemoveBuffColorOverride(const BuffObj& buff);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Dead is running (its listeners are being told).
    bool dying() const { return dying_; }
    // Adds 1 to the mission counter "kill" + each category of the object's Meta.
    void ReportKillMissions() const;

    float _hp = 0;

private:
    // The level's playable rectangle, widened by the current camera's view when
    // extentBoundToView; false outside a level.
    bool PlayArea(engine::Rect& area) const;
    // Writes the tint properties on every renderer of the object and its children.
    void ApplyBuffColor(const engine::Color& color, float enable);

    bool oldInvulnerable_ = false;
    float outOfBoundCountDown_ = 0;
    bool hasEverInsideBound_ = false;
    // Looks the components below up again when the object's components changed.
    void RefreshComponentLookups();

    engine::ComponentsStamp componentsStamp_;
    engine::Ref<Flashing> flashingCmp_;
    // The object's own body; the stamp notices when it is removed.
    const engine::Rigidbody2D* body_ = nullptr;
    glm::vec2 prevPosition_{0.0f};
    glm::vec2 tangent_{0.0f};
    // Dead is running.
    bool dying_ = false;
};

} // namespace Vexa
