/*
 * Cycles the shake strength through a list and keeps a label in line with it. Step writes through
 * the game manager, then Show reads the setting back, as it does every frame.
 */
#include "game/ui/UIShakeStepper.h"

#include <cmath>
#include <string>

#include "engine/anim/AnimationEvents.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/effects/FeedbackSettings.h"

namespace Vexa {

ENGINE_REFLECT(UIShakeStepper, engine::Behaviour, r) {
    r.Field("label", &UIShakeStepper::label).Field("steps", &UIShakeStepper::steps);
}
ENGINE_ANIMATION_EVENT(UIShakeStepper, Step);

float UIShakeStepper::NextStep(const std::vector<float>& steps, float current) {
    if (steps.empty())
        return current;
    // The tolerance absorbs float rounding in the stored value. With the default steps, 0.25 leads
    // to 0 and 0 wraps round to 1.
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (std::abs(steps[i] - current) < 0.001f)
            return steps[(i + 1) % steps.size()];
    return steps.front();
}

void UIShakeStepper::Step() {
    if (GameManager* manager = GameManager::Instance)
        manager->SetShakeStrength(NextStep(steps, FeedbackSettings::shakeStrength()));
    Show();
}

void UIShakeStepper::Show() {
    // Rounding, not truncating, keeps a product just below a whole percent from showing one too
    // few.
    const int percent = static_cast<int>(std::lround(FeedbackSettings::shakeStrength() * 100.0f));
    if (percent == shown_)
        return;
    shown_ = percent;
    if (engine::ui::Text* text = label.get())
        text->text = std::to_string(percent) + "%";
}

} // namespace Vexa
