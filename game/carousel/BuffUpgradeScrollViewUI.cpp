/*
 * Keeps the panel beside the upgrade carousel in step with the centred upgrade and its saved
 * level. The centred index is resolved to an upgrade through the icon cache, and the level is read
 * from the save record each time. Texts are refreshed from OnDragged when the upgrade or level
 * differs from what is shown, while stars are rebuilt when the centred index changes. Upgrade buys
 * through the record and then refreshes both itself.
 */
#include "game/carousel/BuffUpgradeScrollViewUI.h"
#include "game/carousel/CarouselSave.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/audio/Audio.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/buffs/PrincipleBuff.h"
#include "game/carousel/BuffIconCache.h"
#include "game/carousel/BuffUpgradeText.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameDataModel.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

ENGINE_REFLECT(BuffUpgradeScrollViewUI, WrappingItemScrollViewUI, r) {
    r.Field("smallIconPlaceholder", &BuffUpgradeScrollViewUI::smallIconPlaceholder)
        .Field("iconTemplate", &BuffUpgradeScrollViewUI::iconTemplate)
        .Field("descText", &BuffUpgradeScrollViewUI::descText)
        .Field("nameText", &BuffUpgradeScrollViewUI::nameText)
        .Field("price", &BuffUpgradeScrollViewUI::price)
        .Field("maxTxt", &BuffUpgradeScrollViewUI::maxTxt)
        .Field("upgradeButton", &BuffUpgradeScrollViewUI::upgradeButton)
        .Field("buffLevelStarTemplate", &BuffUpgradeScrollViewUI::buffLevelStarTemplate)
        .Field("buffLevelStarRoot", &BuffUpgradeScrollViewUI::buffLevelStarRoot)
        .Field("focusedSound", &BuffUpgradeScrollViewUI::focusedSound)
        .Field("levelUpSound", &BuffUpgradeScrollViewUI::levelUpSound)
        .Field("levelMaxSound", &BuffUpgradeScrollViewUI::levelMaxSound);
}
// Registers Upgrade under its name, so renaming the method also means changing the data that
// refers to it.
ENGINE_ANIMATION_EVENT(BuffUpgradeScrollViewUI, Upgrade);

namespace {

// An empty tip or an absent window manager shows nothing, which lets callers pass a tip unchecked.
void ShowTip(std::string_view tip) {
    if (WindowManager* windows = WindowManager::Current(); windows && !tip.empty())
        windows->ShowTip(tip);
}

// The returned reference points into the asset, so it is valid only as long as the asset is. The
// empty kind leaves the switch and shares the final return.
const engine::Sprite& StarSprite(const PrincipleBuff& buff, BuffStarKind kind) {
    switch (kind) {
    case BuffStarKind::secondTier:
        return buff.starIcon2;
    case BuffStarKind::firstTier:
        return buff.starIcon1;
    case BuffStarKind::empty:
        break;
    }
    return buff.emptyStarIcon;
}

} // namespace

// Null entries are skipped, so cache indexes count usable upgrades only and can differ from
// positions in principleBuffs. Without a game manager the carousel has no items.
std::unique_ptr<IconCache> BuffUpgradeScrollViewUI::CreateIconCache() {
    std::vector<const PrincipleBuff*> buffs;
    if (const GameManager* manager = GameManager::Instance)
        for (const auto& buff : manager->principleBuffs)
            if (const PrincipleBuff* b = buff.get())
                buffs.push_back(b);
    return std::make_unique<BuffIconCache>(world(), std::move(buffs), iconTemplate.get());
}

// Null while there is no icon cache, since the cast of a null pointer gives null, and also when
// the centred index is outside the list.
const PrincipleBuff* BuffUpgradeScrollViewUI::CenteredBuff() const {
    const auto* cache = dynamic_cast<const BuffIconCache*>(iconCache());
    return cache ? cache->buff(centeredIndex) : nullptr;
}

// A missing save record counts as level 0, so the panel can still show an upgrade with its first
// price.
int BuffUpgradeScrollViewUI::Level(const PrincipleBuff& buff) const {
    const GameDataModel* record = CarouselSaveRecord();
    return record ? record->GetPrincipleBuffLevel(buff.id) : 0;
}

void BuffUpgradeScrollViewUI::OnFocused() {
    // Tested before the base call, so the sound depends on the state on entry.
    if (!alreadyFocused)
        engine::Audio::PostEvent(focusedSound, &gameObject());
    WrappingItemScrollViewUI::OnFocused();
}

void BuffUpgradeScrollViewUI::OnDragged(glm::vec3) {
    const PrincipleBuff* buff = CenteredBuff();
    if (!buff)
        return;
    const int level = Level(*buff);
    // The level is compared as well as the upgrade, so a level changed elsewhere also redraws the
    // texts. The initial null and -1 make the first call with a centred upgrade draw.
    if (buff != shownBuff_ || level != shownLevel_)
        ShowDetails(*buff, level);
}

// Draws unconditionally; skipping unchanged content is up to the caller. Each widget is optional
// and is passed over when it is not set.
void BuffUpgradeScrollViewUI::ShowDetails(const PrincipleBuff& buff, int level) {
    shownBuff_ = &buff;
    shownLevel_ = level;
    for (const auto& placeholder : smallIconPlaceholder)
        if (engine::ui::Image* image = placeholder.get())
            image->sprite = buff.smallIcon;
    const GameManager* manager = GameManager::Instance;
    if (engine::ui::Text* desc = descText.get()) {
        // For "heal" at a boost of 1.2 the line becomes the description, a space and "120%". An
        // upgrade without a value text shows the bare description, with no trailing space.
        const std::string value = manager
                                      ? BuffValueText(buff.id, level, manager->crazyGunTimeSpans,
                                                      manager->healBuffUpgradeBoost)
                                      : std::string();
        desc->text = value.empty() ? buff.description : buff.description + " " + value;
    }
    if (engine::ui::Text* name = nameText.get())
        name->text = buff.displayName;
    if (engine::ui::Text* line = price.get())
        line->text = BuffPriceText(buff.LevelPrice, level, maxTxt);
    // At the top level the button stays pressable so that a press says why nothing happens.
    if (engine::ui::Button* button = upgradeButton.get();
        button && level >= static_cast<int>(buff.LevelPrice.size()))
        button->interactable = true;
}

// Only the stars are rebuilt here; the texts follow through OnDragged.
void BuffUpgradeScrollViewUI::OnCenteredIndexChanged(int old) {
    WrappingItemScrollViewUI::OnCenteredIndexChanged(old);
    RefreshStars();
}

// The save record decides the outcome, and this method turns it into a tip and a sound. Without a
// centred upgrade or a record nothing happens, not even a tip.
void BuffUpgradeScrollViewUI::Upgrade() {
    const PrincipleBuff* buff = CenteredBuff();
    GameDataModel* record = CarouselSaveRecord();
    if (!buff || !record)
        return;
    const auto* button = dynamic_cast<const ButtonEx*>(upgradeButton.get());
    // This view borrows the button's own string, so it must not be kept beyond this call. A plain
    // Button that is not a ButtonEx has no such tip and gives an empty one.
    const std::string_view maxTip = button ? std::string_view(button->tipForUnableToProceed) : "";
    // The level is raised before the one save that also takes the gold, so a bought level is
    // never lost to a quit between the two.
    switch (record->BuyPrincipleBuffLevel(*buff)) {
    case PurchaseResult::notEnoughCurrency:
        if (WindowManager* windows = WindowManager::Current())
            ShowTip(windows->notEnoughCoinsTips);
        break;
    case PurchaseResult::bought:
        // The level is read again after the purchase. With five prices, going from 4 to 5 gives 5
        // >= 5 and plays the maximum sound with its tip, while going from 3 to 4 plays the
        // ordinary one.
        if (Level(*buff) >= static_cast<int>(buff->LevelPrice.size())) {
            engine::Audio::PostEvent(levelMaxSound, &gameObject());
            ShowTip(maxTip);
        } else {
            engine::Audio::PostEvent(levelUpSound, &gameObject());
        }
        break;
    case PurchaseResult::atMaximum:
    case PurchaseResult::notForSale:
        ShowTip(maxTip);
        engine::Audio::PostEvent(levelMaxSound, &gameObject());
        break;
    }
    // Runs after every result and bypasses the comparison in OnDragged, so a new level appears
    // without waiting for the carousel to move.
    ShowDetails(*buff, Level(*buff));
    RefreshStars();
}

void BuffUpgradeScrollViewUI::RefreshStars() {
    // The old row goes before the checks below, so when no upgrade is centred or the template is
    // missing, the row ends up empty rather than stale.
    for (const auto& star : stars_)
        if (engine::GameObject* object = star.get())
            world().Destroy(object);
    stars_.clear();
    const PrincipleBuff* buff = CenteredBuff();
    engine::GameObject* root = buffLevelStarRoot.get();
    if (!buff || !root || !buffLevelStarTemplate)
        return;
    const int level = Level(*buff);
    for (int i = 0; i < kBuffStarCount; ++i) {
        engine::GameObject* star = world().Instantiate(*buffLevelStarTemplate, &root->transform());
        const BuffStarKind kind = StarKindAt(i, level);
        if (auto* image = star->GetComponentInChildren<engine::ui::Image>(true))
            image->sprite = StarSprite(*buff, kind);
        // Empty stars are made and kept too, only inactive, so stars_ holds all five and its index
        // is the star's position. At level 3, stars 0 to 2 are active and 3 and 4 are not.
        star->SetActive(kind != BuffStarKind::empty);
        stars_.emplace_back(star);
    }
}

} // namespace Vexa
