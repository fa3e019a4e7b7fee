#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/log/EnumNames.h"

namespace Vexa {

// A coloured pip on an image: one per level on the hangar's level bar.
//
// JSON fields: "state", "notUsedColor", "usedColor", "lockedColor", "overflowedColor".
class LevelIcon final : public engine::Behaviour {
    ENGINE_OBJECT(LevelIcon)
public:
    enum class State { used = 0, overflowed = 1, notUsed = 2, locked = 3 };

    State state = State::notUsed;
    engine::Color notUsedColor{0.3f, 0.34f, 0.45f, 1.0f};
    engine::Color usedColor{0.36f, 0.85f, 1.0f, 1.0f};
    engine::Color lockedColor{0.2f, 0.2f, 0.24f, 1.0f};
    engine::Color overflowedColor{1.0f, 0.55f, 0.2f, 1.0f};

    const engine::Color& ColorOf(State s) const;

private:
    void Start() override;
    void Update() override;
    void Paint();
};

ENGINE_ENUM_NAMES(LevelIcon::State, used, overflowed, notUsed, locked);

} // namespace Vexa
