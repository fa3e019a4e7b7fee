#pragma once

#include "engine/core/Ref.h"
#include "game/combat/PickUp.h"

namespace Vexa {

class BuffObj;

// A power-up: a copy of `buff` goes to the picker's buff container. Under the magnet super
// card a magnet power-up is worthless, so it turns into the game manager's backup power-up.
// JSON fields: buff.
class BuffPickUp : public PickUp {
    ENGINE_OBJECT(BuffPickUp)
public:
    engine::Ref<BuffObj> buff;

    void OnPicked(engine::GameObject* pickedBy) override;

protected:
    void Start() override;

private:
    // True when it gave way to the backup power-up.
    bool ReplaceUnderMagnetCard();
};

} // namespace Vexa
