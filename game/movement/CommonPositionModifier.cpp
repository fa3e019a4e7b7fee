/*
 * Shifts an object with the level's scrolling and clamps it to the playable rectangle in the fixed
 * step. Awake settles which component does the scrolling when a mover is present, and OnEnable
 * places the object on its pin target.
 */
#include "game/movement/CommonPositionModifier.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/level/LevelInfo.h"
#include "game/movement/IReferencedAware.h"
#include "game/movement/MovementComponent.h"

namespace Vexa {

ENGINE_REFLECT(CommonPositionModifier, engine::Behaviour, r) {
    // After the level has published this step's scrolling.
    r.ExecutionOrder(-800);
    r.Field("moveWithLevelScrolling", &CommonPositionModifier::moveWithLevelScrolling)
        .Field("stayInPlayableRect", &CommonPositionModifier::stayInPlayableRect)
        .Field("pintToObject", &CommonPositionModifier::pintToObject);
}

void CommonPositionModifier::Awake() {
    auto* movement = GetComponent<MovementComponent>();
    if (!movement)
        return;
    if (movement->moveWithLevelScrolling != moveWithLevelScrolling)
        engine::Log::Warning("object {0} both have move component and positionmodifer but they "
                             "have different moveWithLevelScrolling setting. reset "
                             "moveWithLevelScrlling ",
                             gameObject().name());
    else
        engine::Log::Warning("object {0} both have move component and positionmodifer",
                             gameObject().name());
    // This component's setting wins, even when it is false and the mover's was true. Clearing the
    // own flag afterwards keeps the scrolling from being added twice in a step.
    movement->moveWithLevelScrolling = moveWithLevelScrolling;
    moveWithLevelScrolling = false;
}

void CommonPositionModifier::OnEnable() {
    engine::GameObject* pin = pintToObject.get();
    if (!pin || pin == &gameObject())
        return;
    for (const auto& component : pin->components())
        if (auto* referenced = dynamic_cast<IReferencedAware*>(component.get())) {
            // Only the first component that implements the interface is touched.
            referenced->Touch();
            break;
        }
    // Copies the position once per enabling; later movement of the pinned object is not followed.
    transform().SetPosition(pin->transform().position());
}

void CommonPositionModifier::FixedUpdate() {
    ModifyPosition();
}

void CommonPositionModifier::ModifyPosition() {
    const LevelInfo* level = LevelInfo::Find();
    if (!level)
        return;
    glm::vec3 position = transform().position();
    if (moveWithLevelScrolling)
        position += level->scrollingDelta;
    const engine::Rect rect = level->PlayableRect();
    // An empty rectangle is skipped, since clamping to it would pull the object onto a single
    // point. Clamping comes after the scrolling, so the final position is inside: with x from -3
    // to 3, an object scrolled to 4 ends at 3.
    if (stayInPlayableRect && rect.width + rect.height > 0) {
        position.x = std::clamp(position.x, rect.x, rect.x + rect.width);
        position.y = std::clamp(position.y, rect.y, rect.y + rect.height);
    }
    transform().SetPosition(position);
}

} // namespace Vexa
