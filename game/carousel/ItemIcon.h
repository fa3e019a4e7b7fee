#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class RectTransform;
}

namespace Vexa {

// One slot of a carousel: it shows whichever item the strip's position gives it, and grows
// towards `centeredScale` as it nears the middle of the view.
//
// JSON fields: "centeredScale".
class ItemIcon : public engine::Behaviour {
    ENGINE_OBJECT(ItemIcon)
public:
    // The slot's place in the strip (0 at the left).
    int index = 0;
    float centeredScale = 1.2f;
    // The icon the slot holds now.
    engine::Ref<engine::GameObject> cachedFighter;

    // How far the slot's centre is from the middle of `viewport`, in view widths (0 … 0.5 on
    // the view).
    float DistanceToCenter(const engine::ui::RectTransform& viewport) const;
    // Scales the slot by its distance from the middle.
    virtual void OnScrolled(const engine::ui::RectTransform& viewport);
};

} // namespace Vexa
