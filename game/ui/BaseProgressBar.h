#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Vexa {

// A bar filled from the left: `frame` is the filled part, stretched over the fraction of its
// parent.
// JSON fields: "frame".
class BaseProgressBar : public engine::Behaviour {
    ENGINE_OBJECT(BaseProgressBar)
public:
    engine::Ref<engine::ui::RectTransform> frame;

    // The filled fraction, held to [0, 1] (a non-number fills nothing).
    void SetPercentage(float p);
};

} // namespace Vexa
