#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

// Carries its object along with the level's scrolling, keeps it inside the playable rectangle,
// and can pin it to another object's position when it is enabled. On an object that also has a
// movement component, the scrolling is left to the mover (so it is applied once).
class CommonPositionModifier final : public engine::Behaviour {
    ENGINE_OBJECT(CommonPositionModifier)
public:
    bool moveWithLevelScrolling = false;
    bool stayInPlayableRect = false;
    engine::Ref<engine::GameObject> pintToObject;

    // One step of the carrying and clamping.
    void ModifyPosition();

private:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
};

} // namespace Vexa
