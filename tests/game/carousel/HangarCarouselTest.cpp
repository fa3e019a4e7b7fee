// The hangar's carousels: the fighter carousel starting on the selected fighter, selecting the
// unlocked fighter the player centres and refusing a locked one, with its texts and prices; the
// loadout carousel's item width, start, title markup, end snapping and new-item marker.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/carousel/FighterIcon.h"
#include "game/carousel/FighterScrollViewUI.h"
#include "game/carousel/LoadOutIcon.h"
#include "game/carousel/LoadOutScrollViewUI.h"
#include "game/persistence/FighterDescription.h"
#include "game/ui/ButtonEx.h"
#include "tests/game/GameFlowFixture.h"
#include "tests/support/UiSystems.h"

namespace Vexa::test {
namespace {

using engine::GameObject;
using engine::ui::RectTransform;

// Fixed frame length, so the frame counts below are times: 60 frames are one second.
constexpr double kFrame = 1.0 / 60.0;
const glm::vec2 kScreen(1080, 1920);

class HangarCarousels : public GameFlowFixture {
protected:
    HangarCarousels() {
        engine::test::InstallUiSystems(tw, glm::ivec2(kScreen));
        // Gives both fighters the same published state and prices and texts built from the id,
        // such as "The owl" and "owl flies". The first pair is spelled out so that the list has a
        // type the loop can deduce.
        for (auto [desc, id] : {std::pair{&bee, "bee"}, {&owl, "owl"}}) {
            desc->id = id;
            desc->displayName = std::string("The ") + id;
            desc->uiDesc = std::string(id) + " flies";
            desc->published = true;
            desc->price1 = 1200;
            desc->price2 = 5;
        }
        // The taxi gets a name but no price here, which is why its price line is expected to be
        // empty.
        taxiDesc.displayName = "The taxi";
        // This order decides the neighbours in the carousel: from the owl, one drag to the right
        // reaches the bee and another the taxi.
        managerTemplate->GetComponent<GameManager>()->fighters = {&taxiDesc, &bee, &owl};
        for (const char* id : {"shield_b", "shield_c"}) {
            PlayerItem shield;
            shield.type = ELoadoutType::shield;
            shield.fighterID = "taxi";
            shield.id = id;
            items.playerItems.push_back(shield);
        }
        itemTemplate = tw->CreateDetached("Shield");
        // Off in the template, so a lock seen on a shield later was switched on by the carousel.
        Child(*itemTemplate, "LockedIcon")->SetActive(false);
        // Covers the shields that were in the list already as well as the two added above. The
        // items hold a plain pointer, so itemTemplate must live as long as they are used.
        for (PlayerItem& item : items.playerItems)
            if (item.type == ELoadoutType::shield)
                item.prefab = itemTemplate.get();
        // The list was extended by hand, so lookups by id need a new index before a test unlocks
        // or equips the new shields.
        items.Reindex();
        canvas = tw->CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
    }

    GameObject* Child(GameObject& parent, const char* name) {
        GameObject* child = tw->CreateGameObject(name);
        child->transform().SetParent(&parent.transform(), false);
        child->AddComponent<RectTransform>();
        return child;
    }

    // A carousel of type T on a view 1000 x 300, its slots made from a template with `Slot`.
    template <class T, class Slot> T& Make(std::unique_ptr<GameObject>& slotTemplate) {
        GameObject* view = Child(*canvas, "Carousel");
        // Inactive until Start, so that content, template and the caller's own settings are in
        // place before the carousel goes live.
        view->SetActive(false);
        view->GetComponent<RectTransform>()->SetSizeDelta({1000, 300});
        GameObject* strip = Child(*view, "Content");
        slotTemplate = tw->CreateDetached("Slot");
        slotTemplate->AddComponent<RectTransform>();
        auto* slot = slotTemplate->AddComponent<Slot>();
        // Only the loadout icon has a new-item marker. It sits inside the slot template, so a
        // copied slot brings its own.
        if constexpr (std::is_same_v<Slot, LoadOutIcon>) {
            GameObject* marker = tw->CreateGameObject("New");
            marker->transform().SetParent(&slotTemplate->transform(), false);
            slot->newNotifier = marker;
        }
        auto* carousel = view->AddComponent<T>();
        carousel->content = strip->GetComponent<RectTransform>();
        // The carousel gets a plain pointer while the fixture's member owns the template, which
        // has to outlive the slots made from it.
        carousel->FighterIconTemplate = slotTemplate.get();
        return *carousel;
    }

    // Activates the carousel, forces a layout so that the view has its width, then runs two
    // seconds for it to settle on its starting item.
    void Start(WrappingItemScrollViewUI& c) {
        c.gameObject().SetActive(true);
        engine::ui::Canvas::ForceUpdateCanvases(tw.world());
        tw.Frames(120, kFrame);
    }

    // Drags by `distance` canvas units over half a second, holds still and lets go.
    void Drag(WrappingItemScrollViewUI& c, float distance, bool hold = true) {
        // Plays the pointer calls in the order a real drag sends them, with frames in between so
        // that the carousel can measure speed.
        engine::ui::PointerEventData pointer;
        pointer.position = kScreen / 2.0f;
        c.OnInitializePotentialDrag(pointer);
        c.OnBeginDrag(pointer);
        // Spread over 30 frames: a drag of 200 units moves 6.67 per frame.
        const glm::vec2 step(distance / 30.0f, 0);
        for (int i = 0; i < 30; ++i) {
            pointer.position += step;
            pointer.delta = step;
            c.OnDrag(pointer);
            tw.Frame(kFrame);
        }
        // Twenty frames with zero movement let the speed die away, so the carousel is placed.
        // Without the hold it is let go while moving, which is a throw.
        for (int i = 0; hold && i < 20; ++i) {
            pointer.delta = {0, 0};
            c.OnDrag(pointer);
            tw.Frame(kFrame);
        }
        c.OnEndDrag(pointer);
        // Three seconds to spring back or snap before a test looks at the centred item.
        tw.Frames(180, kFrame);
    }

    FighterScrollViewUI& MakeFighters() {
        auto& c = Make<FighterScrollViewUI, FighterIcon>(slotTemplate);
        fighterIcon = tw->CreateDetached("FighterIcon");
        fighterIcon->AddComponent<RectTransform>();
        fighterIcon->AddComponent<engine::ui::Image>();
        // Left on in this template, unlike the shield's, so for an unlocked fighter the carousel
        // itself has to hide the lock.
        Child(*fighterIcon, "LockedIcon");
        c.fighterShowTemplate = fighterIcon.get();
        c.fighterTitle = Child(*canvas, "Title")->AddComponent<engine::ui::Text>();
        c.fighterDesc = Child(*canvas, "Desc")->AddComponent<engine::ui::Text>();
        c.priceDisplay = Child(*canvas, "Price")->AddComponent<engine::ui::Text>();
        c.priceLock = Child(*canvas, "PriceLock");
        c.notifier = Child(*canvas, "Notifier");
        c.loadoutTab = Child(*canvas, "Tab")->AddComponent<ButtonEx>();
        return c;
    }

    FighterDescription bee;
    FighterDescription owl;
    std::unique_ptr<GameObject> itemTemplate;
    std::unique_ptr<GameObject> slotTemplate;
    std::unique_ptr<GameObject> fighterIcon;
    GameObject* canvas = nullptr;
};

TEST_F(HangarCarousels, FighterCarouselStartsOnTheSelectedFighterAndSelectsUnlockedOnes) {
    GameDataModel& record = *gm().gameData;
    // The bee is left out and stays locked; it is the fighter the carousel has to refuse.
    for (const char* id : {"taxi", "owl"})
        record.UnlockItem(id);
    ASSERT_TRUE(record.SelectFighter("owl"));
    FighterScrollViewUI& c = MakeFighters();
    Start(c);
    ASSERT_NE(c.CenteredFighter(), nullptr);
    EXPECT_EQ(c.CenteredFighter()->id, "owl");
    EXPECT_TRUE(c.IsFocused());
    EXPECT_EQ(c.upgradeUISelectedFighter(), "owl");
    EXPECT_EQ(c.fighterTitle->text, "The owl");
    EXPECT_EQ(c.fighterDesc->text, "owl flies");
    EXPECT_FALSE(c.fighterDesc->material().IsKeywordEnabled("UNDERLAY_ON"));
    EXPECT_FALSE(c.priceLock->activeSelf());
    EXPECT_TRUE(c.loadoutTab->interactable);

    const struct {
        float items; // dragged by, in item widths (left: the next fighter)
        const char* centred;
        bool locked;
        const char* selected; // in the save record afterwards
    } steps[] = {{1, "bee", true, "owl"}, {1, "taxi", false, "taxi"}, {-2, "owl", false, "owl"}};
    // The steps build on one another. From the owl, +1 centres the bee, which is locked, so the
    // record keeps the owl; +1 more centres and selects the taxi; -2 goes back over the bee to the
    // owl.
    const float w = c.GetItemWidth();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.centred);
        Drag(c, s.items * w);
        ASSERT_NE(c.CenteredFighter(), nullptr);
        EXPECT_EQ(c.CenteredFighter()->id, s.centred);
        EXPECT_TRUE(c.IsFocused());
        // The fighter shown for upgrades follows the centre even when locked, while the saved
        // selection on the next line changes for unlocked fighters only.
        EXPECT_EQ(c.upgradeUISelectedFighter(), s.centred);
        EXPECT_EQ(record.selectedFighter.value_or(""), s.selected);
        EXPECT_EQ(c.loadoutTab->interactable, !s.locked);
        EXPECT_EQ(c.notifier->activeSelf(), !s.locked);
        EXPECT_EQ(c.priceLock->activeSelf(), s.locked);
        // Compared through std::string because two char pointers would be compared by address and
        // not by content.
        EXPECT_EQ(c.priceDisplay->text,
                  s.centred == std::string("taxi")
                      ? ""
                      : "<sprite name=\"coin\"> 1200  <sprite name=\"diamond\"> 5");
        // A slot may show no fighter at the moment, and then it is skipped. Several slots can show
        // the same one, and each copy must carry the right lock.
        for (const ItemIcon* slot : c.slots())
            if (const FighterDescription* f = c.FighterShownBy(slot->cachedFighter.get()))
                EXPECT_EQ(
                    slot->cachedFighter->transform().Find("LockedIcon")->gameObject().activeSelf(),
                    f->id == std::string("bee"))
                    << f->id;
    }
}

// Level 0 gives the locked title and ignores the upgrade text. From level 1 the number in the text
// becomes a percentage: "0.25" gives 25%, "+1.5x" gives 150% with its sign and letter dropped, and
// an empty text counts as 0%.
TEST(LoadOutTitles, MarkupForLockedAndLevelledItems) {
    const struct {
        int level;
        const char* upgrade;
        const char* title;
    } cases[] = {{0, "", "<%shield_a.Lock%>"},
                 {1, "0.25", "<%shield_a%>25%"},
                 {3, "+1.5x", "<%shield_a%>150%"},
                 {2, "", "<%shield_a%>0%"}};
    for (const auto& c : cases)
        EXPECT_EQ(LoadOutTitle("shield_a", c.level, c.upgrade), c.title) << c.level;
}

TEST_F(HangarCarousels, LoadOutCarouselStartsOnTheEquippedItemAndSnapsAtItsEnds) {
    GameDataModel& record = *gm().gameData;
    // shield_c is not unlocked, so it is the one that must show the lock.
    for (const char* id : {"taxi", "shield_a", "shield_b"})
        record.UnlockItem(id);
    // An unlocked item counts as new until it is removed from that list. Clearing shield_a leaves
    // shield_b as the one marked item.
    record.RemoveItemFromNew("shield_a");
    auto assembly = record.GetFighterAssembly("taxi");
    auto shield = std::make_shared<Assembly::ItemEquipment>();
    shield->itemID = "shield_b";
    shield->slot = ELoadoutSlot::shield;
    assembly->SetSlot(ELoadoutSlot::shield, shield);
    // The changed assembly takes effect through SetAssembly, which can refuse it, hence the
    // assertion before the carousel is built.
    ASSERT_TRUE(record.SetAssembly("taxi", assembly));
    // Read from the record instead of assumed, because the expected title depends on it: the
    // locked form at level 0, the percentage form above.
    const int level = record.GetItemEquipLevel("shield_b", "taxi", ELoadoutSlot::shield);

    auto& c = Make<LoadOutScrollViewUI, LoadOutIcon>(slotTemplate);
    c.fighterID = "taxi";
    c.slot = ELoadoutSlot::shield;
    // Without wrapping the strip has two real ends, which the throws below need.
    c.wrapping = false;
    c.itemWidthRatio = 1; // five items across
    c.title = Child(*canvas, "Title")->AddComponent<engine::ui::Text>();
    Start(c);
    // The view is 1000 wide with five items across: 1000 / 5 = 200.
    EXPECT_EQ(c.GetItemWidth(), 200.0f);
    ASSERT_EQ(c.GetTemplateCount(), 3);
    ASSERT_NE(c.CenteredItem(), nullptr);
    EXPECT_EQ(c.CenteredItem()->id, "shield_b") << "the equipped item";
    EXPECT_TRUE(c.IsFocused());
    EXPECT_EQ(c.title->text,
              level == 0 ? std::string("<%shield_b.Lock%>") : LoadOutTitle("shield_b", level, "0"))
        << "level " << level;
    c.JumpToNearest(0);
    // With five items across, two widths lie to the left of the middle place, so the first item is
    // centred at 2 x 200 = 400.
    EXPECT_EQ(c.traveled, 400.0);

    // Thrown past either end, it springs back and rests on the end item; placed, it stays.
    const struct {
        float items;
        bool thrown;
        const char* centred;
    } throws[] = {{-4, true, "shield_c"}, {4, true, "shield_a"}, {-1, false, "shield_b"}};
    for (const auto& t : throws) {
        SCOPED_TRACE(t.centred);
        Drag(c, t.items * c.GetItemWidth(), !t.thrown);
        EXPECT_EQ(c.CenteredItem()->id, t.centred);
        EXPECT_TRUE(c.IsFocused());
    }

    for (const ItemIcon* slot : c.slots()) {
        const auto* icon = dynamic_cast<const LoadOutIcon*>(slot);
        ASSERT_NE(icon, nullptr);
        const PlayerItem* item = c.ItemShownBy(slot->cachedFighter.get());
        // Unlike the fighter carousel's check, an empty slot is a failure here: each slot must
        // show one of the shields.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(icon->newNotifier->activeSelf(), item->id == "shield_b") << item->id;
        EXPECT_EQ(slot->cachedFighter->transform().Find("LockedIcon")->gameObject().activeSelf(),
                  item->id == "shield_c")
            << item->id;
    }
    record.RemoveItemFromNew("shield_b");
    // One frame is enough for the marker to go, with no drag or restart, so the slots follow the
    // record while they are shown.
    tw.Frame(kFrame);
    for (const ItemIcon* slot : c.slots())
        EXPECT_FALSE(dynamic_cast<const LoadOutIcon*>(slot)->newNotifier->activeSelf());
}

} // namespace
} // namespace Vexa::test
