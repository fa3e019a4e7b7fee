#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace Vexa {

class FighterBase;

// The HUD's counters: coins and diamonds picked in the level and the first player's hit
// points (rounded up, so a scratched fighter never shows 0). Each text is rewritten only when
// its value changes.
//
// JSON fields: "coinsText", "diamondsText", "hitPointsText", "coinsPrefix", "diamondsPrefix",
// "hitPointsPrefix".
class HudCounters final : public engine::Behaviour {
    ENGINE_OBJECT(HudCounters)
public:
    engine::Ref<engine::ui::Text> coinsText;
    engine::Ref<engine::ui::Text> diamondsText;
    engine::Ref<engine::ui::Text> hitPointsText;
    std::string coinsPrefix = "<sprite name=\"coin\"> ";
    std::string diamondsPrefix = "<sprite name=\"diamond\"> ";
    std::string hitPointsPrefix = "<sprite name=\"heart\"> ";

private:
    // A text and the value it shows now (none yet: -1).
    struct Counter {
        std::int64_t shown = -1;
        void Show(engine::ui::Text* text, const std::string& prefix, std::int64_t value);
    };

    void Update() override;
    // The first player's fighter, found again after a respawn; null when there is none.
    FighterBase* Fighter();

    Counter coins_;
    Counter diamonds_;
    Counter hitPoints_;
    engine::Ref<FighterBase> fighter_;
};

} // namespace Vexa
