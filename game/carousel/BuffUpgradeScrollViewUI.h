#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/carousel/WrappingItemScrollViewUI.h"

namespace engine::ui {
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace Vexa {

class BuffIconCache;
class PrincipleBuff;

// The carousel of buy-able upgrades (the game manager's principle buffs). The centred upgrade's
// name, description with its current value, price and level stars are shown beside it, and
// `Upgrade` (the upgrade button's click) buys its next level.
//
// JSON fields: those of WrappingItemScrollViewUI, "smallIconPlaceholder", "iconTemplate",
// "descText", "nameText", "price", "maxTxt", "upgradeButton", "buffLevelStarTemplate",
// "buffLevelStarRoot", "focusedSound", "levelUpSound", "levelMaxSound".
class BuffUpgradeScrollViewUI : public WrappingItemScrollViewUI {
    ENGINE_OBJECT(BuffUpgradeScrollViewUI)
public:
    // Images that show the centred upgrade's small picture.
    std::vector<engine::Ref<engine::ui::Image>> smallIconPlaceholder;
    engine::Ref<engine::GameObject> iconTemplate;
    engine::Ref<engine::ui::Text> descText;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Text> price;
    // Shown instead of a price once every level is bought ("MAX" when empty).
    std::string maxTxt;
    engine::Ref<engine::ui::Button> upgradeButton;
    // One star; its image (or its first child's) shows the star's picture.
    engine::Ref<engine::GameObject> buffLevelStarTemplate;
    engine::Ref<engine::GameObject> buffLevelStarRoot;
    std::string focusedSound;
    std::string levelUpSound;
    std::string levelMaxSound;

    // The centred upgrade, or null.
    const PrincipleBuff* CenteredBuff() const;
    // Buys the centred upgrade's next level, or says why it cannot.
    void Upgrade();
    // Makes the five stars of the centred upgrade's level again.
    void RefreshStars();
    // The stars made by the last refresh, from the left.
    const std::vector<engine::Ref<engine::GameObject>>& stars() const { return stars_; }

protected:
    std::unique_ptr<IconCache> CreateIconCache() override;
    void OnFocused() override;
    void OnDragged(glm::vec3 dragOffset) override;
    void OnCenteredIndexChanged(int old) override;

private:
    int Level(const PrincipleBuff& buff) const;
    void ShowDetails(const PrincipleBuff& buff, int level);

    std::vector<engine::Ref<engine::GameObject>> stars_;
    // What the texts show now, so they are rebuilt only when it changes.
    const PrincipleBuff* shownBuff_ = nullptr;
    int shownLevel_ = -1;
};

} // namespace Vexa
