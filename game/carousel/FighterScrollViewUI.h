#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/carousel/WrappingItemScrollViewUI.h"

namespace engine::ui {
class Text;
}

namespace Vexa {

class ButtonEx;
class FighterDescription;

// The fighter carousel of the hangar: it starts on the save record's selected fighter, and the
// fighter the player centres becomes the selected one when it is unlocked. Its name,
// description and (while locked) prices are shown beside it.
//
// JSON fields: those of WrappingItemScrollViewUI, "fighterShowTemplate", "fighterTitle",
// "fighterDesc", "focusedSound", "focusedSoundLock", "loadoutTab", "notifier", "priceLock",
// "priceDisplay".
class FighterScrollViewUI : public WrappingItemScrollViewUI {
    ENGINE_OBJECT(FighterScrollViewUI)
public:
    // One fighter's icon.
    engine::Ref<engine::GameObject> fighterShowTemplate;
    engine::Ref<engine::ui::Text> fighterTitle;
    engine::Ref<engine::ui::Text> fighterDesc;
    // Posted when an unlocked, and when a locked, fighter is centred.
    std::string focusedSound;
    std::string focusedSoundLock;
    // Pressable only while the centred fighter could be selected.
    engine::Ref<ButtonEx> loadoutTab;
    engine::Ref<engine::GameObject> notifier;
    // Shown while the centred fighter is locked.
    engine::Ref<engine::GameObject> priceLock;
    // The centred fighter's gold and diamond prices.
    engine::Ref<engine::ui::Text> priceDisplay;

    // The fighter the player looks at now (the hangar's selected fighter); empty before one.
    const std::string& upgradeUISelectedFighter() const { return shownFighter_; }
    const FighterDescription* CenteredFighter() const;
    // The fighter shown by `icon` (a cached icon of this carousel), or null.
    const FighterDescription* FighterShownBy(const engine::GameObject* icon) const;
    // Jumps to the save record's selected fighter again.
    void Fix();

protected:
    void Start() override;
    std::unique_ptr<IconCache> CreateIconCache() override;
    void OnFocused() override;
    void OnUnfocused() override;
    void OnDragged(glm::vec3 dragOffset) override;

private:
    // The texts show this fighter; set again only when another is centred.
    void ShowDetails(const FighterDescription& fighter);

    std::string shownFighter_;
    const FighterDescription* detailsShown_ = nullptr;
};

// The price line of a fighter: "<sprite name=\"coin\"> 1200  <sprite name=\"diamond\"> 5",
// leaving out a price of 0.
std::string FighterPriceText(int gold, int diamonds);

} // namespace Vexa
