// The upgrade carousel: its level stars, value and price lines, and the Upgrades window over the
// game's own upgrades: the centred upgrade's details, buying levels (kept in the save file), too
// little gold and the top level, and the layout on small and large portrait screens.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/DataStore.h"
#include "engine/platform/fake/FakePlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/buffs/PrincipleBuff.h"
#include "game/carousel/BuffUpgradeScrollViewUI.h"
#include "game/carousel/BuffUpgradeText.h"
#include "game/ui/ButtonEx.h"
#include "tests/game/GameFlowFixture.h"
#include "tests/support/PortraitScreens.h"
#include "tests/support/ScreenBoxes.h"
#include "tests/support/UiSystems.h"

namespace Vexa::test {
namespace {

// The first five levels fill the stars with the first tier, and each level from 6 to 10 turns one
// more star, from the left, into the second. Level 7 gives two second-tier stars and three
// first-tier ones; level 12 looks like level 10.
TEST(BuffStars, FillFirstTierThenSecondTierFromTheLeft) {
    const struct {
        int level;
        const char* stars; // '.' none, '1' first tier, '2' second tier
    } cases[] = {{0, "....."}, {1, "1...."},  {5, "11111"}, {6, "21111"},
                 {7, "22111"}, {10, "22222"}, {12, "22222"}};
    for (const auto& c : cases) {
        std::string shown;
        // The three literals join into ".12", and the star's kind is the index into it. This
        // relies on the kinds being numbered 0 for none, 1 for the first tier and 2 for the
        // second; reordering the enum would break the picture.
        for (int i = 0; i < kBuffStarCount; ++i)
            shown += "."
                     "1"
                     "2"[static_cast<int>(StarKindAt(i, c.level))];
        EXPECT_EQ(shown, c.stars) << "level " << c.level;
    }
}

TEST(BuffTexts, ValueAndPriceLines) {
    const std::array<float, 3> times{6, 8.5f, 10};
    const std::array<float, 3> boosts{1, 1.2f, 1.45f};
    // Each id has its own source for the value. "crazygun" reads the times by level, and level 9
    // is held to the last entry, 10. "heal" reads the boosts as percentages, so 1.2 becomes 120%.
    // "bomb", "initialfire" and "superpower" show the bare level, and an id with no rule, such as
    // "shield", gives an empty text.
    const struct {
        const char* id;
        int level;
        const char* value;
    } values[] = {{"crazygun", 0, "6''"},  {"crazygun", 1, "8.5''"}, {"crazygun", 9, "10''"},
                  {"heal", 1, "120%"},     {"heal", 2, "145%"},      {"bomb", 3, "3"},
                  {"initialfire", 0, "0"}, {"superpower", 2, "2"},   {"shield", 2, ""}};
    for (const auto& v : values)
        EXPECT_EQ(BuffValueText(v.id, v.level, times, boosts), v.value) << v.id << " " << v.level;
    EXPECT_EQ(BuffValueText("heal", 1, {}, {}), "") << "no list, no value";

    // The current level is the index of the next price: level 1 costs 900. Level 2 equals the
    // list's size, so nothing is left to buy and the top text appears, "MAX" unless another is
    // passed in.
    const std::vector<std::uint32_t> prices{400, 900};
    EXPECT_EQ(BuffPriceText(prices, 1, ""), "<sprite name=\"coin\"> 900");
    EXPECT_EQ(BuffPriceText(prices, 2, ""), "MAX");
    EXPECT_EQ(BuffPriceText(prices, 2, "TOP"), "TOP");
}

// The Upgrades window as the game opens it, over the game's upgrade assets.
class UpgradesWindow : public GameFlowFixture {
protected:
    // The screen is a parameter so that the layout tests can reuse this set-up. The UI systems are
    // installed for it before the window opens.
    explicit UpgradesWindow(glm::ivec2 screen = {1080, 1920})
        : platform_(engine::InstallFakePlatform(tw.world())) {
        engine::test::InstallUiSystems(tw, screen);
        store_ =
            std::make_unique<engine::DataStore>(tw.world(), engine::test::TestWorld::DataRoot());
        store_->LoadProject();
        auto* manager = managerTemplate->GetComponent<GameManager>();
        // FollowsTheCentredUpgrade jumps by index and expects this same order, so a change here
        // needs the same change in its cases.
        for (const char* id : {"bomb", "crazygun", "heal", "initialfire", "superpower"})
            manager->principleBuffs.emplace_back(
                store_->Asset<PrincipleBuff>(std::string("upgrades/") + id));
        // Indexed by upgrade level: "crazygun" at level 1 shows 8'' and "heal" at level 3 shows
        // 160%, as the cases below expect.
        manager->crazyGunTimeSpans = {6, 8, 10, 12};
        manager->healBuffUpgradeBoost = {1, 1.2f, 1.4f, 1.6f, 1.8f};
        // The window is registered under the name that OpenWindow looks up, so this has to come
        // first.
        windows().Windows.push_back({store_->Template("ui/upgrades"), "Upgrades"});
        windows().tipComponent = store_->Template("ui/tip");
        windows().notEnoughCoinsTips = "Not enough coins";
        tw.Frame();
        window_ = windows().OpenWindow("Upgrades");
        // Gives the carousel time to come to rest; until then no upgrade need be focused and the
        // texts may not be settled.
        tw.Frames(60);
        // Null if the window holds no carousel. ShowsTheCentredUpgrade asserts on it; the other
        // tests use it unchecked.
        carousel_ = window_->GetComponentInChildren<BuffUpgradeScrollViewUI>();
    }

    // "(none)" keeps an unset reference apart from a text that is there but empty.
    std::string TextOf(const engine::Ref<engine::ui::Text>& t) const {
        return t ? t->text : "(none)";
    }
    // The message of the current tip, or an empty string without one. Inactive texts are searched
    // as well, so a tip that is still hidden can be read.
    std::string Tip() const {
        const engine::GameObject* tip = windows_().currentTip();
        const auto* text = tip ? tip->GetComponentInChildren<engine::ui::Text>(true) : nullptr;
        return text ? text->text : "";
    }
    WindowManager& windows_() const { return *GameManager::Instance->windowManager; }
    // Counts the stars that are switched on, of either tier, so it levels off at five. An empty
    // entry counts as not shown.
    int ShownStars() const {
        int shown = 0;
        for (const auto& star : carousel_->stars())
            shown += star && star->activeSelf() ? 1 : 0;
        return shown;
    }

    engine::FakePlatform platform_;
    // Kept as a member because the manager's buffs and the window templates come from this store
    // and are in use for the whole test.
    std::unique_ptr<engine::DataStore> store_;
    engine::GameObject* window_ = nullptr;
    BuffUpgradeScrollViewUI* carousel_ = nullptr;
};

TEST_F(UpgradesWindow, ShowsTheCentredUpgrade) {
    ASSERT_NE(carousel_, nullptr);
    const PrincipleBuff* buff = carousel_->CenteredBuff();
    ASSERT_NE(buff, nullptr);
    EXPECT_TRUE(carousel_->IsFocused()) << "at rest one upgrade sits in the middle";
    EXPECT_EQ(TextOf(carousel_->nameText), buff->displayName);
    // Searching backwards from position 0 can only match at the start, so this means "begins
    // with"; the upgrade's value may follow the description.
    EXPECT_EQ(TextOf(carousel_->descText).rfind(buff->description, 0), 0u);
    EXPECT_EQ(TextOf(carousel_->price),
              "<sprite name=\"coin\"> " + std::to_string(buff->LevelPrice.at(0)));
    EXPECT_EQ(carousel_->smallIconPlaceholder.at(0)->sprite.path(), buff->smallIcon.path());
    EXPECT_EQ(carousel_->stars().size(), 5u);
    EXPECT_EQ(ShownStars(), 0) << "level 0 shows none";
}

// Each upgrade in turn in the middle: its texts and stars follow it.
TEST_F(UpgradesWindow, FollowsTheCentredUpgrade) {
    const struct {
        const char* id;
        int level;
        const char* description;
    } cases[] = {{"bomb", 2, "2"},
                 {"crazygun", 1, "8''"},
                 {"heal", 3, "160%"},
                 {"initialfire", 0, "0"},
                 {"superpower", 3, "3"}};
    // Written to the save record while the window is already open, so the carousel must show the
    // record's present levels and not those from when it opened.
    for (const auto& c : cases)
        gm().gameData->SetPrincipleBuffLevel(c.id, c.level);
    for (int i = 0; i < 5; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.id);
        carousel_->JumpToNearest(i);
        tw.Frames(30);
        ASSERT_NE(carousel_->CenteredBuff(), nullptr);
        EXPECT_EQ(carousel_->CenteredBuff()->id, c.id);
        EXPECT_EQ(TextOf(carousel_->nameText), carousel_->CenteredBuff()->displayName);
        const std::string desc = TextOf(carousel_->descText);
        // Takes the last word: a text ending in " 160%" yields "160%". With no space at all, rfind
        // returns npos, adding 1 wraps to 0 and the whole text is compared.
        EXPECT_EQ(desc.substr(desc.rfind(' ') + 1), c.description);
        EXPECT_EQ(ShownStars(), c.level);
    }
}

// Buying every level of the centred upgrade, then one more, then with no gold left.
TEST_F(UpgradesWindow, BuysLevelsUntilTheTopAndKeepsThem) {
    const PrincipleBuff* buff = carousel_->CenteredBuff();
    ASSERT_NE(buff, nullptr);
    GameDataModel& record = *gm().gameData;
    std::uint32_t total = 0;
    for (const std::uint32_t p : buff->LevelPrice)
        total += p;
    // Gold for the whole list plus 7, so that the 7 left at the end proves each level was charged
    // once at its own price.
    record.AddGold(total + 7);
    for (std::size_t level = 1; level <= buff->LevelPrice.size(); ++level) {
        carousel_->Upgrade();
        tw.Frame();
        EXPECT_EQ(record.GetPrincipleBuffLevel(buff->id), static_cast<int>(level));
        // Past five levels the number of lit stars no longer grows, only their tier changes, so
        // the expected count is capped.
        EXPECT_EQ(ShownStars(), std::min<int>(static_cast<int>(level), kBuffStarCount));
        EXPECT_EQ(SavedData()["principleBuffData"][buff->id]["level"], level) << "saved at once";
    }
    EXPECT_EQ(record.gold, 7u);
    EXPECT_EQ(TextOf(carousel_->price), "MAX");
    EXPECT_TRUE(carousel_->upgradeButton->interactable) << "a press still says why";
    // A cast to a reference throws when the button is no ButtonEx, which fails the test instead of
    // comparing with a missing tip.
    const std::string maxTip =
        dynamic_cast<const ButtonEx&>(*carousel_->upgradeButton).tipForUnableToProceed;
    EXPECT_EQ(Tip(), maxTip) << "the last level says it is the top";
    // One press beyond the top: neither the level nor the gold may move, and the same tip stays.
    carousel_->Upgrade();
    tw.Frame();
    EXPECT_EQ(record.GetPrincipleBuffLevel(buff->id), static_cast<int>(buff->LevelPrice.size()));
    EXPECT_EQ(record.gold, 7u) << "nothing is spent past the top";
    EXPECT_EQ(Tip(), maxTip);
}

TEST_F(UpgradesWindow, TooLittleGoldChangesNothing) {
    const PrincipleBuff* buff = carousel_->CenteredBuff();
    ASSERT_NE(buff, nullptr);
    GameDataModel& record = *gm().gameData;
    // One coin short, the closest case that must be refused: for a price of 400 the player has
    // 399.
    record.AddGold(buff->LevelPrice.at(0) - 1);
    carousel_->Upgrade();
    tw.Frame();
    EXPECT_EQ(record.GetPrincipleBuffLevel(buff->id), 0);
    EXPECT_EQ(record.gold, buff->LevelPrice.at(0) - 1);
    EXPECT_EQ(Tip(), "Not enough coins");
    EXPECT_EQ(ShownStars(), 0);
}

// Every text, the carousel and the buttons lie inside the screen, the texts are big enough to
// read and fit their boxes, and nothing overlaps.
class UpgradesLayout : public UpgradesWindow, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    // The test library sets the parameter before it constructs the fixture, so GetParam can be
    // used here and the window opens at the tested size. WithParamInterface adds just the
    // parameter; the test base already comes through UpgradesWindow.
    UpgradesLayout() : UpgradesWindow(GetParam()) {}
};

TEST_P(UpgradesLayout, FitsAndIsReadable) {
    // The rectangles read below are valid only after layout has run.
    engine::ui::Canvas::ForceUpdateCanvases(tw.world());
    // Turns canvas units into screen pixels: a font of size 36 at a scale of 0.5 is exactly 18
    // pixels and still passes.
    const float scale = window_->GetComponent<engine::ui::Canvas>()->effectiveScaleFactor();
    std::vector<ScreenBox> boxes{
        BoxOf(*carousel_),
        BoxOf(
            *carousel_->buffLevelStarRoot->transform().GetComponent<engine::ui::RectTransform>())};
    for (const engine::Ref<engine::ui::Text>& text :
         {carousel_->nameText, carousel_->descText, carousel_->price}) {
        // At least 18 pixels high on the smallest phone, and within its box.
        EXPECT_GE(text->fontSize * scale, 18.0f) << text->text;
        // Room and preferred height are both in canvas units, so no scale is applied here.
        const glm::vec2 room = text->GetComponent<engine::ui::RectTransform>()->rect().size();
        EXPECT_LE(text->preferredSize()->y, room.y) << text->text << " spills out";
        // The price is checked for size and fit, but its box is left out of the overlap check.
        if (text != carousel_->price)
            boxes.push_back(BoxOf(*text));
    }
    std::vector<ButtonEx*> buttons;
    // Inactive buttons are included, so the count of two covers hidden ones as well.
    window_->GetComponentsInChildren<ButtonEx>(buttons, true);
    ASSERT_EQ(buttons.size(), 2u);
    for (ButtonEx* button : buttons) {
        boxes.push_back(BoxOf(*button));
        EXPECT_GE(boxes.back().max.y - boxes.back().min.y, 40.0f) << "a finger's width";
    }
    ExpectOnScreenAndApart(boxes, glm::vec2(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(PortraitScreens, UpgradesLayout, PortraitScreens(), PortraitScreenName);

} // namespace
} // namespace Vexa::test
