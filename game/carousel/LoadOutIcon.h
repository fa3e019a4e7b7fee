#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/carousel/ItemIcon.h"

namespace Vexa {

// A slot of the loadout carousel: its `newNotifier` is shown exactly while the item it holds is
// new in the save record.
//
// JSON fields: those of ItemIcon, "newNotifier".
class LoadOutIcon : public ItemIcon {
    ENGINE_OBJECT(LoadOutIcon)
public:
    engine::Ref<engine::GameObject> newNotifier;

protected:
    void Awake() override;
    void Update() override;
};

} // namespace Vexa
