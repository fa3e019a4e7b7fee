#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/combat/DamageInfoBase.h"

namespace engine {
class Collider2D;
}

namespace Vexa {

class GamePlayObjectBase;

// Contact damage of a trigger: a hit on entry (and a floating damage number when a popup is
// set), then the damage again on every physics step while the contact lasts.
class DamageOnColide : public engine::Behaviour {
    ENGINE_OBJECT(DamageOnColide)
public:
    DamageInfoBase damageInfo;
    // Floating damage number shown on entry; optional.
    engine::Ref<engine::GameObject> damagePopup;

protected:
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
};

} // namespace Vexa
