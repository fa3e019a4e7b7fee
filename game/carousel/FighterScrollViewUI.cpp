/*
 * Lets the player pick a fighter by bringing it to the centre. Start moves the carousel to the
 * saved selection; after that OnDragged keeps the texts on whichever fighter is centred, and
 * OnFocused tries to select it in the save record. The result of that attempt drives the lights,
 * sound, loadout tab and notifier. The icon cache maps between slots, indexes and fighters
 * throughout.
 */
#include "game/carousel/FighterScrollViewUI.h"
#include "game/carousel/CarouselSave.h"

#include "engine/audio/Audio.h"
#include "engine/data/Reflect.h"
#include "engine/log/Format.h"
#include "engine/ui/Text.h"
#include "game/carousel/FighterIconCache.h"
#include "game/core/GameManager.h"
#include "game/persistence/FighterDescription.h"
#include "game/persistence/GameDataModel.h"
#include "game/ui/ButtonEx.h"

namespace Vexa {

ENGINE_REFLECT(FighterScrollViewUI, WrappingItemScrollViewUI, r) {
    r.Field("fighterShowTemplate", &FighterScrollViewUI::fighterShowTemplate)
        .Field("fighterTitle", &FighterScrollViewUI::fighterTitle)
        .Field("fighterDesc", &FighterScrollViewUI::fighterDesc)
        .Field("focusedSound", &FighterScrollViewUI::focusedSound)
        .Field("focusedSoundLock", &FighterScrollViewUI::focusedSoundLock)
        .Field("loadoutTab", &FighterScrollViewUI::loadoutTab)
        .Field("notifier", &FighterScrollViewUI::notifier)
        .Field("priceLock", &FighterScrollViewUI::priceLock)
        .Field("priceDisplay", &FighterScrollViewUI::priceDisplay);
}

// For 500 gold and 20 diamonds the coin part comes first, then two spaces and the diamond part. A
// price of 0 or less is left out, without the separator, and with neither price the text is empty.
std::string FighterPriceText(int gold, int diamonds) {
    std::string text;
    if (gold > 0)
        text = engine::Format("<sprite name=\"coin\"> {0}", gold);
    if (diamonds > 0)
        text +=
            engine::Format("{0}<sprite name=\"diamond\"> {1}", text.empty() ? "" : "  ", diamonds);
    return text;
}

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get())
        o->SetActive(shown);
}

} // namespace

// Unpublished and null fighters are left out, so an index into this cache is not an index into the
// manager's list.
std::unique_ptr<IconCache> FighterScrollViewUI::CreateIconCache() {
    std::vector<const FighterDescription*> fighters;
    if (const GameManager* manager = GameManager::Instance)
        for (const auto& fighter : manager->fighters)
            if (const FighterDescription* f = fighter.get(); f && f->published)
                fighters.push_back(f);
    return std::make_unique<FighterIconCache>(world(), std::move(fighters),
                                              fighterShowTemplate.get());
}

const FighterDescription* FighterScrollViewUI::CenteredFighter() const {
    const auto* cache = dynamic_cast<const FighterIconCache*>(iconCache());
    return cache ? cache->fighter(centeredIndex) : nullptr;
}

const FighterDescription*
FighterScrollViewUI::FighterShownBy(const engine::GameObject* icon) const {
    // Goes from the icon object to its cache entry, and from the index stored there to the
    // fighter. An icon the cache does not know gives null.
    const auto* cache = dynamic_cast<const FighterIconCache*>(iconCache());
    const CachedIcon* cached = cache ? cache->Find(icon) : nullptr;
    return cached ? cache->fighter(cached->fromIndex) : nullptr;
}

void FighterScrollViewUI::Start() {
    WrappingItemScrollViewUI::Start();
    // Needs the icon cache and returns without effect when there is none, so it comes after the
    // base Start.
    Fix();
}

void FighterScrollViewUI::Fix() {
    const auto* cache = dynamic_cast<const FighterIconCache*>(iconCache());
    const GameDataModel* record = CarouselSaveRecord();
    if (!cache || !record || !record->selectedFighter)
        return;
    // A saved fighter that is not in the cache, such as an unpublished one, gives -1 and leaves
    // the carousel where it is.
    if (const int index = cache->IndexOf(*record->selectedFighter); index >= 0)
        JumpToNearest(index);
}

void FighterScrollViewUI::OnFocused() {
    const FighterDescription* fighter = CenteredFighter();
    if (!fighter)
        return;
    // The selection attempt and its sound belong to the moment of gaining focus; repeating them on
    // later calls would replay the sound.
    if (!alreadyFocused) {
        GameDataModel* record = CarouselSaveRecord();
        // A missing record counts as a refusal, so the tab is disabled and the locked sound plays,
        // just as for a fighter that cannot be selected.
        const bool selected = record && record->SelectFighter(fighter->id);
        if (selected)
            LightsOn();
        else
            LightsOff();
        engine::Audio::PostEvent(selected ? focusedSound : focusedSoundLock, &gameObject());
        if (ButtonEx* tab = loadoutTab.get())
            tab->interactable = selected;
        Show(notifier, selected);
    }
    shownFighter_ = fighter->id;
    ShowDetails(*fighter);
    // Outside the block above, so the lock display is updated on every call and can follow a
    // purchase made while the fighter stays focused.
    Show(priceLock, IsLockedInSave(fighter->id));
}

void FighterScrollViewUI::OnUnfocused() {
    WrappingItemScrollViewUI::OnUnfocused();
    LightsOff();
}

// Only the texts follow a drag; selecting, sounds and the price lock wait for OnFocused, so
// passing over a fighter does not select it.
void FighterScrollViewUI::OnDragged(glm::vec3) {
    if (const FighterDescription* fighter = CenteredFighter()) {
        shownFighter_ = fighter->id;
        ShowDetails(*fighter);
    }
}

void FighterScrollViewUI::ShowDetails(const FighterDescription& fighter) {
    // Comparing the pointer is enough because everything written below comes from the fighter's
    // description and nothing from the save record. Anything added here that can change for the
    // same fighter would need a wider check.
    if (detailsShown_ == &fighter)
        return;
    detailsShown_ = &fighter;
    if (engine::ui::Text* prices = priceDisplay.get())
        prices->text = FighterPriceText(fighter.price1, fighter.price2);
    if (engine::ui::Text* name = fighterTitle.get())
        name->text = fighter.displayName;
    if (engine::ui::Text* desc = fighterDesc.get()) {
        desc->text = fighter.uiDesc;
        desc->material().DisableKeyword("UNDERLAY_ON");
    }
}

} // namespace Vexa
