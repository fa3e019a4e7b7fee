/*
 * Animates the score towards the level's base score. Each Update first takes the gain flag from
 * the shared statistics, then shrinks the swell, moves the counted value and last writes the
 * texts, so they show this frame's value. The combo level is read once per frame and used for both
 * the speed and the bonus line.
 */
#include "game/hud/InGameScoreDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/level/Combo.h"
#include "game/level/LevelStatistics.h"

namespace Vexa {

ENGINE_REFLECT(InGameScoreDisplay, engine::Behaviour, r) {
    r.Field("scoreText", &InGameScoreDisplay::scoreText)
        .Field("combo", &InGameScoreDisplay::combo)
        .Field("bonus", &InGameScoreDisplay::bonus)
        .Field("bonusText", &InGameScoreDisplay::bonusText);
}

int CurrentComboLevel() {
    // Asks exists() first because Instance() would create a combo just by being read.
    return Combo::exists() ? Combo::Instance().GetLevel() : 0;
}

void InGameScoreDisplay::UpdateCombo() {
    combo = CurrentComboLevel();
}

void InGameScoreDisplay::Update() {
    const float deltaTime = static_cast<float>(world().time().deltaTime);
    LevelStatistics& statistics = LevelStatistics::Instance();
    if (statistics.justAddScore) {
        // Clearing the shared flag makes one gain start one swell.
        statistics.justAddScore = false;
        fontScale_ = kGainScale;
    }
    Swell(deltaTime);
    const int comboLevel = CurrentComboLevel();
    CountUp(statistics.baseScore, comboLevel, deltaTime);
    ShowTexts(comboLevel);
}

void InGameScoreDisplay::Swell(float deltaTime) {
    if (fontScale_ <= 1.0f)
        return;
    // Loses 2 per second, so 1.6 is back at 1 after 0.3 s. The max lands exactly on 1, where the
    // early return stops further scaling.
    fontScale_ = std::max(1.0f, fontScale_ - 2.0f * deltaTime);
    transform().SetLocalScale({fontScale_, fontScale_, 1.0f});
}

void InGameScoreDisplay::CountUp(int baseScore, int comboLevel, double deltaTime) {
    const double target = baseScore;
    const double step =
        std::max((target - currentDisplayedScore_) * (comboLevel + 1) * 0.5, kMinCountRate);
    // At combo level 1, 2000 points behind gives 2000 a second; 100 behind would give 100 and is
    // lifted to 400. If the base score drops, the min pulls the shown value down at once.
    currentDisplayedScore_ = std::min(target, currentDisplayedScore_ + step * deltaTime);
}

void InGameScoreDisplay::ShowTexts(int comboLevel) {
    const auto score = static_cast<long long>(std::trunc(currentDisplayedScore_));
    if (engine::ui::Text* text = scoreText.get(); text && score != shownScore_) {
        text->text = "<sprite name=\"medal1\"> " + std::to_string(score);
        shownScore_ = score;
    }
    if (engine::ui::Text* text = bonus.get(); text && comboLevel != shownComboLevel_) {
        // Level 2 reads "X3", the same level + 1 that Combo::CalcScore multiplies by.
        text->text = comboLevel > 0 ? bonusText + " X" + std::to_string(comboLevel + 1) : "";
        shownComboLevel_ = comboLevel;
    }
}

} // namespace Vexa
