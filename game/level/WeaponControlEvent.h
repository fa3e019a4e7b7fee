#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/level/EventBase.h"
#include "game/weapons/WeaponControl.h"

namespace Vexa {

// Restarts weapon controllers with a new action list.
class WeaponControlEvent : public EventBase {
    ENGINE_OBJECT(WeaponControlEvent)
public:
    // Holds the controllers; when empty, the triggered object does.
    engine::Ref<engine::GameObject> weaponControlOwner;
    // When not empty, only the controllers with this idString.
    std::string targetWeaponControlIdString;
    std::vector<WeaponAction> weaponActions;
    bool loop = false;

    void OnTriggered(float& t, engine::GameObject* gameObject, const EventPoint* ept) override;
};

} // namespace Vexa
