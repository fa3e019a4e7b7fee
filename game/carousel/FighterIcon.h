#pragma once

#include "game/carousel/ItemIcon.h"

namespace Vexa {

// A slot of the fighter carousel: the "LockedIcon" mark of the fighter it holds follows the
// save record, so a fighter bought in the hangar loses its lock at once.
class FighterIcon : public ItemIcon {
    ENGINE_OBJECT(FighterIcon)

protected:
    void Update() override;
};

} // namespace Vexa
