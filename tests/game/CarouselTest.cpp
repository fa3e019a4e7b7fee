// The carousel: its slots for the view's width, wrapping past both ends with one, two and many
// items, a bounded strip springing back at its ends, snapping and focus, and icons reused
// while scrolling.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/carousel/IconCache.h"
#include "game/carousel/ItemIcon.h"
#include "game/carousel/WrappingItemScrollViewUI.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiSystems.h"

namespace Vexa::test {

// Icons for numbered items, counted as they are made.
class NumberedIcons final : public IconCache {
public:
    NumberedIcons(engine::World& world, int count, int& made)
        : world_(world), count_(count), made_(made) {}
    int totalItemCount() const override { return count_; }

protected:
    CachedIcon CreateIcon(int index) override {
        engine::GameObject* icon = world_.CreateGameObject("item" + std::to_string(index));
        icon->AddComponent<engine::ui::RectTransform>();
        ++made_;
        return {icon, index, false};
    }

private:
    engine::World& world_;
    int count_;
    int& made_;
};

class NumberedCarousel final : public WrappingItemScrollViewUI {
    ENGINE_OBJECT(NumberedCarousel)
public:
    int items = 3;
    int iconsMade = 0;

protected:
    std::unique_ptr<IconCache> CreateIconCache() override {
        return std::make_unique<NumberedIcons>(world(), items, iconsMade);
    }
};

ENGINE_REFLECT(NumberedCarousel, WrappingItemScrollViewUI, r) {}

namespace {

using engine::GameObject;
using engine::ui::RectTransform;

constexpr double kFrame = 1.0 / 60.0;
constexpr float kViewHeight = 250; // items 150 wide at the default ratio of 0.6
constexpr float kItem = 150;
const glm::vec2 kScreen(1080, 1920);

class Carousel : public ::testing::Test {
protected:
    Carousel() {
        engine::test::InstallUiSystems(tw, glm::ivec2(kScreen));
        canvas = tw->CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        slotTemplate = tw->CreateDetached("Slot");
        slotTemplate->AddComponent<RectTransform>();
        slotTemplate->AddComponent<ItemIcon>();
    }

    // A carousel `widthInItems` items wide over `items` items, started.
    NumberedCarousel& Make(int items, float widthInItems, bool wrapping) {
        GameObject* view = tw->CreateGameObject("Carousel");
        view->SetActive(false);
        view->transform().SetParent(&canvas->transform(), false);
        auto* rect = view->AddComponent<RectTransform>();
        rect->SetSizeDelta({widthInItems * kItem, kViewHeight});
        GameObject* strip = tw->CreateGameObject("Content");
        strip->transform().SetParent(&view->transform(), false);
        auto* carousel = view->AddComponent<NumberedCarousel>();
        carousel->content = strip->AddComponent<RectTransform>();
        carousel->FighterIconTemplate = slotTemplate.get();
        carousel->items = items;
        carousel->wrapping = wrapping;
        view->SetActive(true);
        engine::ui::Canvas::ForceUpdateCanvases(tw.world());
        tw.Frame(kFrame);
        return *carousel;
    }

    // Drags the strip by `items` item widths over `frames` frames and lets go.
    void Drag(NumberedCarousel& c, float items, int frames = 30) {
        engine::ui::PointerEventData pointer;
        pointer.position = kScreen / 2.0f;
        c.OnInitializePotentialDrag(pointer);
        c.OnBeginDrag(pointer);
        const glm::vec2 step(items * kItem / static_cast<float>(frames), 0);
        for (int i = 0; i < frames; ++i) {
            pointer.position += step;
            pointer.delta = step;
            c.OnDrag(pointer);
            tw.Frame(kFrame);
        }
        // Held still a moment before release, so it is not thrown.
        for (int i = 0; i < 20; ++i) {
            pointer.delta = {0, 0};
            c.OnDrag(pointer);
            tw.Frame(kFrame);
        }
        c.OnEndDrag(pointer);
    }

    void Settle(int frames = 180) { tw.Frames(frames, kFrame); }

    // The item shown in the slot nearest the middle of the view.
    static std::string Centred(const NumberedCarousel& c) {
        const ItemIcon* nearest = nullptr;
        const auto& view = *c.GetComponent<RectTransform>();
        for (const ItemIcon* slot : c.slots())
            if (slot->cachedFighter &&
                (!nearest || slot->DistanceToCenter(view) < nearest->DistanceToCenter(view)))
                nearest = slot;
        if (!nearest)
            return "";
        EXPECT_LT(nearest->DistanceToCenter(view) * view.rect().width, 1.0f)
            << "the centred slot sits in the middle";
        for (const CachedIcon& icon : c.iconCache()->cachedIcons())
            if (icon.fighter.get() == nearest->cachedFighter.get())
                return "item" + std::to_string(icon.fromIndex);
        return "unknown";
    }

    engine::test::TestWorld tw;
    GameObject* canvas = nullptr;
    std::unique_ptr<GameObject> slotTemplate;
};

TEST_F(Carousel, MakesAnOddNumberOfSlotsCoveringTheViewOrOnePerItemWhenBounded) {
    struct Case {
        int items;
        float widthInItems;
        bool wrapping;
        std::size_t slots;
    };
    const Case cases[] = {
        {3, 4.2f, true, 7}, {3, 4.0f, true, 7},  {3, 2.5f, true, 5},
        {1, 4.2f, true, 7}, {5, 4.2f, false, 5}, {1, 4.2f, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items, " + std::to_string(c.widthInItems) +
                     " wide, wrapping " + std::to_string(c.wrapping));
        const NumberedCarousel& carousel = Make(c.items, c.widthInItems, c.wrapping);
        EXPECT_EQ(carousel.slots().size(), c.slots);
    }
}

TEST_F(Carousel, WrapsPastBothEndsWithOneTwoAndManyItems) {
    for (const int items : {1, 2, 5}) {
        SCOPED_TRACE(std::to_string(items) + " items");
        NumberedCarousel& c = Make(items, 4.2f, true);
        c.JumpToNearest(0);
        Settle();
        EXPECT_EQ(Centred(c), "item0");
        EXPECT_EQ(c.CenteredIndex(), 0);
        // Dragging the strip left brings the next items in from the right, around the end.
        Drag(c, -static_cast<float>(items + 1));
        Settle();
        EXPECT_EQ(c.CenteredIndex(), 1 % items);
        EXPECT_EQ(Centred(c), "item" + std::to_string(1 % items));
        // And right, around the start.
        Drag(c, 2);
        Settle();
        EXPECT_EQ(c.CenteredIndex(), (items - 1) % items);
        EXPECT_EQ(Centred(c), "item" + std::to_string((items - 1) % items));
        EXPECT_TRUE(c.IsFocused());
    }
}

TEST_F(Carousel, TenItemsLeftAndBackShowTheSameItemAndReuseTheIcons) {
    NumberedCarousel& c = Make(3, 4.2f, true);
    c.JumpToNearest(2);
    Settle();
    EXPECT_EQ(Centred(c), "item2");
    const int madeAtRest = c.iconsMade;
    Drag(c, -10, 120);
    Drag(c, 10, 120);
    Settle();
    EXPECT_EQ(Centred(c), "item2");
    // Seven slots over three items need a few icons of each, not one per slot moved.
    EXPECT_LE(c.iconsMade, madeAtRest + 3);
}

TEST_F(Carousel, ABoundedStripSpringsBackToItsEndItems) {
    for (const int items : {1, 2, 5}) {
        SCOPED_TRACE(std::to_string(items) + " items");
        NumberedCarousel& c = Make(items, 4.2f, false);
        // Past the first item, then past the last, then back past the first.
        for (const int end : {0, items - 1, 0}) {
            Drag(c, end == 0 ? static_cast<float>(items + 2) : -static_cast<float>(items + 2));
            Settle(300);
            EXPECT_EQ(c.CenteredIndex(), end);
            EXPECT_EQ(Centred(c), "item" + std::to_string(end));
        }
    }
}

TEST_F(Carousel, ASlowNudgeSnapsToTheNearestItemAndFocusesIt) {
    NumberedCarousel& c = Make(5, 4.2f, true);
    GameObject* light = tw->CreateGameObject("Light");
    c.lights.push_back(light);
    c.JumpToNearest(0);
    Settle();
    ASSERT_TRUE(c.IsFocused());
    EXPECT_TRUE(light->activeSelf());

    // Less than half an item: back to the same one; more than half: the next one.
    Drag(c, -0.4f);
    EXPECT_FALSE(c.IsFocused());
    Settle();
    EXPECT_EQ(c.CenteredIndex(), 0);
    Drag(c, -0.6f);
    Settle();
    EXPECT_EQ(c.CenteredIndex(), 1);
    EXPECT_TRUE(c.IsFocused());
    EXPECT_TRUE(light->activeSelf());

    // While dragged, nothing is focused and the lights are off.
    engine::ui::PointerEventData pointer;
    pointer.position = kScreen / 2.0f;
    c.OnInitializePotentialDrag(pointer);
    c.OnBeginDrag(pointer);
    tw.Frame(kFrame);
    EXPECT_FALSE(c.IsFocused());
    EXPECT_FALSE(light->activeSelf());
    c.OnEndDrag(pointer);
}

TEST_F(Carousel, AThrowKeepsMovingAndSlowsDownBeforeItSnaps) {
    NumberedCarousel& c = Make(50, 4.2f, true);
    c.JumpToNearest(0);
    Settle();
    // A quick flick of two items in a few frames, released while moving.
    engine::ui::PointerEventData pointer;
    pointer.position = kScreen / 2.0f;
    c.OnInitializePotentialDrag(pointer);
    c.OnBeginDrag(pointer);
    const glm::vec2 step(-2 * kItem / 5, 0);
    for (int i = 0; i < 5; ++i) {
        pointer.position += step;
        pointer.delta = step;
        c.OnDrag(pointer);
        tw.Frame(kFrame);
    }
    c.OnEndDrag(pointer);
    const float released = -c.velocity;
    EXPECT_GT(released, 1000.0f);
    tw.Frames(10, kFrame);
    EXPECT_LT(-c.velocity, released) << "it slows down";
    Settle(300);
    // It travelled further than it was dragged.
    EXPECT_GT(c.CenteredIndex(), 5);
    EXPECT_EQ(Centred(c), "item" + std::to_string(c.CenteredIndex()));
    EXPECT_TRUE(c.IsFocused());
}

} // namespace
} // namespace Vexa::test
