#include "game/combat/DamageOnColide.h"

#include <cmath>
#include <set>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/WorldText.h"
#include "game/combat/EnemyBase.h"
#include "game/combat/GamePlayObjectBase.h"

namespace Vexa {

ENGINE_REFLECT(DamageOnColide, engine::Behaviour, r) {
    r.Field("damageInfo", &DamageOnColide::damageInfo)
        .Field("damagePopup", &DamageOnColide::damagePopup);
}

namespace {

GamePlayObjectBase* TargetOf(const engine::Collider2D& other) {
    return other.gameObject().GetComponentInChildren<GamePlayObjectBase>();
}

// A constant 0 is what a damage record holds when its data never set a damage.
bool HasNoDamage(const FzFloatExprValue& damage) {
    return damage.useSimpleValue && damage.simpleValue == 0 && damage.Expr().empty();
}

} // namespace

void DamageOnColide::Awake() {
    // Copies of one template share its name: tell once per template, not once per copy.
    static std::set<std::string, std::less<>> reported;
    if (HasNoDamage(damageInfo.baseDamage) && reported.insert(gameObject().name()).second)
        engine::Log::Warning("[damage] {0} has no baseDamage: its contacts deal 0",
                             gameObject().name());
}

void DamageOnColide::OnTriggerEnter2D(engine::Collider2D& other) {
    if (GamePlayObjectBase* target = TargetOf(other); target && !target->isDead)
        target->TakeDamage(damageInfo, GetComponent<GamePlayObjectBase>());

    // Shown whether or not anything was hurt.
    const engine::GameObject* popup = damagePopup.get();
    if (!popup)
        return;
    engine::GameObject* copy =
        world().Instantiate(*popup, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!copy)
        return;
    const int k = world().random().Range(120, 140);
    const float shown = std::floor(damageInfo.baseDamage.Eval(nullptr) * static_cast<float>(k));
    if (engine::WorldText* text = copy->GetComponentInChildren<engine::WorldText>())
        text->text = std::to_string(static_cast<long long>(shown));
}

void DamageOnColide::OnTriggerStay2D(engine::Collider2D& other) {
    GamePlayObjectBase* target = TargetOf(other);
    if (!target)
        return;
    if (!target->invulnerable2)
        engine::Audio::PostEvent(target->onHitAudioEvent, &target->gameObject());
    const float damage = damageInfo.baseDamage.Eval(nullptr);
    const auto* enemy = engine::ComponentCast<EnemyBase>(target);
    const bool halved = damageInfo.isSuper && enemy && enemy->isBoss;
    // Through the hit points, so only invulnerability stops it, not death.
    target->SetHp(target->Hp() - (halved ? 0.5f * damage : damage));
}

} // namespace Vexa
