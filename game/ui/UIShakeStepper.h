#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Vexa {

// The screen-shake strength: each Step moves to the next of `steps` (after the last, back to
// the first), stores it through the game manager and shows it in `label` as a percentage. The
// label follows the setting (a reloaded settings file may change it).
// JSON fields: label, steps (each 0..1).
class UIShakeStepper final : public engine::Behaviour {
    ENGINE_OBJECT(UIShakeStepper)
public:
    engine::Ref<engine::ui::Text> label;
    std::vector<float> steps{1.0f, 0.5f, 0.25f, 0.0f};

    void Step();
    // The step after `current`: the first when `current` is none of them.
    static float NextStep(const std::vector<float>& steps, float current);

protected:
    void Start() override { Show(); }
    void Update() override { Show(); }

private:
    void Show();

    // The percentage the label shows now; none before the first Show.
    int shown_ = -1;
};

} // namespace Vexa
