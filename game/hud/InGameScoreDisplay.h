#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace Vexa {

// The level's score on the HUD: the shown value counts up towards the base score, faster the
// further behind it is and the higher the combo, at least 400 points a second, and never
// passes it. A fresh gain makes the element swell and shrink back; the bonus line shows the
// combo's score factor while a combo runs.
//
// JSON fields: "scoreText", "combo", "bonus", "bonusText".
class InGameScoreDisplay final : public engine::Behaviour {
    ENGINE_OBJECT(InGameScoreDisplay)
public:
    static constexpr double kMinCountRate = 400.0;
    static constexpr float kGainScale = 1.6f;

    engine::Ref<engine::ui::Text> scoreText;
    // The combo level as last copied by UpdateCombo.
    int combo = 1;
    engine::Ref<engine::ui::Text> bonus;
    std::string bonusText = "COMBO";

    // Copies the combo level into `combo`.
    void UpdateCombo();
    double currentDisplayedScore() const { return currentDisplayedScore_; }
    float fontScale() const { return fontScale_; }

private:
    void Update() override;
    void Swell(float deltaTime);
    void CountUp(int baseScore, int comboLevel, double deltaTime);
    // Rewrites the texts only when what they show changed.
    void ShowTexts(int comboLevel);

    double currentDisplayedScore_ = 0;
    float fontScale_ = 1.0f;
    long long shownScore_ = -1;
    int shownComboLevel_ = -1;
};

// The combo level now; 0 while no combo exists.
int CurrentComboLevel();

} // namespace Vexa
