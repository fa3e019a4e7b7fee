/*
 * Connects the wrapping carousel to one fighter's loadout slot. Start moves it to the equipped
 * item, OnFocused passes the centred item to the equipment panel, and OnDragged rescales the icons
 * and refreshes the title. Items are found through the LoadOutIconCache made by CreateIconCache,
 * so another kind of cache would make each lookup return null.
 */
#include "game/carousel/LoadOutScrollViewUI.h"
#include "game/carousel/CarouselSave.h"

#include <charconv>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/log/Format.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/carousel/ItemIcon.h"
#include "game/carousel/LoadOutIconCache.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/ItemDatabase.h"

namespace Vexa {

ENGINE_REFLECT(LoadOutScrollViewUI, WrappingItemScrollViewUI, r) {
    r.Field("uiFighterScaleRatio", &LoadOutScrollViewUI::uiFighterScaleRatio)
        .Field("fighterID", &LoadOutScrollViewUI::fighterID)
        .Field("slot", &LoadOutScrollViewUI::slot);
}

namespace {

// Below this speed a throw that ends on the first or last item snaps at once.
constexpr float kEndSnapSpeed = 200;
// Items across the view's width.
constexpr float kItemsAcross = 5;

// The first number in `text` ("+25%" or "0.25" gives 25 or 0.25), 0 without one.
double FirstNumber(std::string_view text) {
    const auto start = text.find_first_of("0123456789");
    if (start == std::string_view::npos)
        return 0;
    // Parsing starts at the digit because from_chars rejects a leading plus; a minus directly
    // before it is kept, so "-0.1" gives -0.1.
    const std::size_t from = start > 0 && text[start - 1] == '-' ? start - 1 : start;
    double value = 0;
    // Parsing stops at the first character that is not part of the number, and a failure leaves
    // `value` at 0.
    std::from_chars(text.data() + from, text.data() + text.size(), value);
    return value;
}

} // namespace

std::string LoadOutTitle(std::string_view itemID, int level, std::string_view upgradeText) {
    if (level == 0)
        return engine::Format("<%{0}.Lock%>", itemID);
    // An upgrade text of "0.25" is shown as 25 percent; lround hides small floating-point errors
    // in the product.
    return engine::Format("<%{0}%>{1}%", itemID, std::lround(100.0 * FirstNumber(upgradeText)));
}

float LoadOutScrollViewUI::GetItemWidth() const {
    // Rounded down to whole units: a view 1083 wide with a ratio of 1 gives 216.
    const engine::ui::RectTransform* v = view();
    return v ? std::floor(v->rect().width / kItemsAcross * itemWidthRatio) : 0.0f;
}

void LoadOutScrollViewUI::JumpToNearest(int templateIndex) {
    // With five items across, the middle place is index 2, which needs no travel. Index 0 needs
    // two widths forward and index 5 three widths back.
    SetTotalTraveled(GetItemWidth() * (2.0 - templateIndex));
}

std::unique_ptr<IconCache> LoadOutScrollViewUI::CreateIconCache() {
    return std::make_unique<LoadOutIconCache>(fighterID, slot);
}

const PlayerItem* LoadOutScrollViewUI::CenteredItem() const {
    const auto* cache = dynamic_cast<const LoadOutIconCache*>(iconCache());
    return cache ? cache->item(centeredIndex) : nullptr;
}

const PlayerItem* LoadOutScrollViewUI::ItemShownBy(const engine::GameObject* icon) const {
    const auto* cache = dynamic_cast<const LoadOutIconCache*>(iconCache());
    const CachedIcon* cached = cache ? cache->Find(icon) : nullptr;
    return cached ? cache->item(cached->fromIndex) : nullptr;
}

void LoadOutScrollViewUI::Start() {
    WrappingItemScrollViewUI::Start();
    GameDataModel* record = CarouselSaveRecord();
    const auto* cache = dynamic_cast<const LoadOutIconCache*>(iconCache());
    if (!record || !cache)
        return;
    // Without an equipped item, or with one missing from the list, the carousel stays where the
    // base Start left it.
    if (const PlayerItem* equipped = record->GetEquipedItem(fighterID, slot))
        if (const int index = cache->IndexOf(equipped->id); index >= 0)
            JumpToNearest(index);
}

void LoadOutScrollViewUI::OnFocused() {
    WrappingItemScrollViewUI::OnFocused();
    if (alreadyFocused || !equipmentPanel)
        return;
    // CenteredItem is null when the index lies outside the list, and then nothing is equipped.
    if (const PlayerItem* item = CenteredItem())
        equipmentPanel->SelectCurrentLoadOut(*item);
}

void LoadOutScrollViewUI::CheckCanStartSnap() {
    WrappingItemScrollViewUI::CheckCanStartSnap();
    const int last = GetTemplateCount() - 1;
    // This only adds a reason to snap; whatever the base check decided stays in force. At speed
    // 150 on the last item it snaps, at 250 the base decision stands.
    if (std::abs(velocity) <= kEndSnapSpeed && (centeredIndex == 0 || centeredIndex == last))
        snapping = true;
}

void LoadOutScrollViewUI::OnDragged(glm::vec3) {
    // Every held icon is scaled on each call, since a slot may have taken another icon since the
    // last one.
    for (const ItemIcon* s : slots())
        if (engine::GameObject* icon = s->cachedFighter.get())
            SetUIFighterScale(icon->transform());
    const PlayerItem* item = CenteredItem();
    const GameDataModel* record = CarouselSaveRecord();
    if (!item || !record || !title)
        return;
    const int level = record->GetItemEquipLevel(item->id, fighterID, slot);
    // The title is rebuilt only for another item or level, which also spares the upgrade lookup.
    // The initial null item makes the first call pass.
    if (item == titled_ && level == titledLevel_)
        return;
    titled_ = item;
    titledLevel_ = level;
    const GameManager* manager = GameManager::Instance;
    title->text = LoadOutTitle(
        item->id, level,
        level == 0 || !manager ? std::string()
                               : manager->GetLoadoutUpgradeDescription(item->id, fighterID, slot));
}

void LoadOutScrollViewUI::SetUIFighterScale(engine::Transform& icon) {
    const auto* own = GetComponent<engine::ui::RectTransform>();
    // The panel's height takes precedence over this view's own; with neither, the scale becomes 0.
    // A height of 120 and a ratio of 10 give 1200.
    const float height =
        equipmentPanel ? equipmentPanel->PanelHeight() : (own ? own->rect().height : 0.0f);
    const float s = height * uiFighterScaleRatio;
    icon.SetLocalScale({s, s, 1});
}

} // namespace Vexa
