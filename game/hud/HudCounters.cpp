/*
 * Polls the level statistics and the first player's fighter each Update and passes every number to
 * a Counter, which remembers what it last wrote and skips equal values. The fighter is held
 * through a Ref and looked up again only when that Ref is empty.
 */
#include "game/hud/HudCounters.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/combat/FighterBase.h"
#include "game/combat/Player.h"
#include "game/core/GameManager.h"
#include "game/level/LevelStatistics.h"

namespace Vexa {

ENGINE_REFLECT(HudCounters, engine::Behaviour, r) {
    r.Field("coinsText", &HudCounters::coinsText)
        .Field("diamondsText", &HudCounters::diamondsText)
        .Field("hitPointsText", &HudCounters::hitPointsText)
        .Field("coinsPrefix", &HudCounters::coinsPrefix)
        .Field("diamondsPrefix", &HudCounters::diamondsPrefix)
        .Field("hitPointsPrefix", &HudCounters::hitPointsPrefix);
}

void HudCounters::Counter::Show(engine::ui::Text* text, const std::string& prefix,
                                std::int64_t value) {
    // A missing text leaves `shown` as it was, so the value is still written once a text is there.
    // A changed prefix alone causes no rewrite.
    if (!text || value == shown)
        return;
    text->text = prefix + std::to_string(value);
    shown = value;
}

void HudCounters::Update() {
    const LevelStatistics& statistics = LevelStatistics::Instance();
    coins_.Show(coinsText.get(), coinsPrefix, statistics.stars);
    diamonds_.Show(diamondsText.get(), diamondsPrefix, statistics.diamonds);
    const FighterBase* fighter = Fighter();
    // No fighter, or hit points below 0, count as 0; 12.1 is shown as 13.
    const float hp = fighter ? std::max(0.0f, fighter->Hp()) : 0.0f;
    hitPoints_.Show(hitPointsText.get(), hitPointsPrefix, static_cast<std::int64_t>(std::ceil(hp)));
}

FighterBase* HudCounters::Fighter() {
    if (FighterBase* fighter = fighter_.get())
        return fighter;
    const GameManager* manager = GameManager::Instance;
    const Player* player = manager ? manager->GetPlayer(0) : nullptr;
    engine::GameObject* root = player ? player->fighterRoot.get() : nullptr;
    FighterBase* fighter = root ? root->GetComponentInChildren<FighterBase>() : nullptr;
    // A failed search stores null, so the next Update searches again.
    fighter_ = fighter;
    return fighter;
}

} // namespace Vexa
