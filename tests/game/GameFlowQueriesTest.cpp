// The level score multiplier, the highest open difficulty, combo announcements and the fighter
// look-ups of the game manager.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/platform/fake/FakePlatform.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa::test {
namespace {

using Tasks = std::vector<std::string_view>;

// Checks answers the manager works out from its data: score multiplier and open difficulty from
// stored tasks, announcements and fighters from its lists, and the language from the config or the
// device. CompleteTasks writes task flags straight into the game data, so no level has to be
// played. One manager serves a whole test, so the table tests clear the level records before each
// case.
class GameFlowQueries : public GameFlowFixture {
protected:
    void CompleteTasks(int difficulty, const Tasks& tasks) {
        for (std::string_view task : tasks)
            gm().gameData->SetMissionTaskComplete(level.id, difficulty, task);
    }
};

const Tasks kAll = {"ALL_ENEMY", "ALL_BOSSCORE", "UNTOUCHED", "ALL_WINGMAN"};

TEST_F(GameFlowQueries, ScoreMultiplierIsOnePlusFivePerDifficultyPlusTheTasksDone) {
    struct Case {
        int difficulty;
        Tasks done;
        int multiplier;
    };
    // For example, difficulty 2 with three tasks gives 1 + 5 * 2 + 3 = 14, and difficulty 1 with
    // four gives 1 + 5 + 4 = 10.
    const Case cases[] = {
        {0, {}, 1},
        {0, {"UNTOUCHED"}, 2},
        {1, kAll, 10},
        {2, {"ALL_ENEMY", "UNTOUCHED", "ALL_WINGMAN"}, 14},
        {2, {"ALL_ENEMY", "UNTOUCHED"}, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        gm().gameData->levelDatas->clear();
        CompleteTasks(c.difficulty, c.done);
        // Tasks of another difficulty do not count.
        CompleteTasks(c.difficulty + 1, kAll);
        EXPECT_EQ(gm().GetLevelScoreMulti(&level, c.difficulty), c.multiplier);
    }
    // Without a level there are no tasks to add, which leaves 1 + 5 * 1 = 6.
    EXPECT_EQ(gm().GetLevelScoreMulti(nullptr, 1), 6);
}

TEST_F(GameFlowQueries, MaxDifficultyOpensWhenEveryTaskOfTheOneBelowIsDone) {
    struct Case {
        Tasks d0, d1, d2;
        int max;
    };
    // The second case lacks one task at difficulty 0 and stays at 0 although the higher ones are
    // complete, so a gap is not skipped. The last case completes difficulty 2 as well and still
    // gives 2, the top of the range.
    const Case cases[] = {
        {{}, {}, {}, 0},     {{"ALL_ENEMY", "ALL_BOSSCORE", "UNTOUCHED"}, kAll, kAll, 0},
        {kAll, {}, {}, 1},   {kAll, {"ALL_ENEMY", "ALL_BOSSCORE", "ALL_WINGMAN"}, kAll, 1},
        {kAll, kAll, {}, 2}, {kAll, kAll, kAll, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        gm().gameData->levelDatas->clear();
        CompleteTasks(0, c.d0);
        CompleteTasks(1, c.d1);
        CompleteTasks(2, c.d2);
        EXPECT_EQ(gm().GetMaxDifficultyOfLevel(&level), c.max);
    }
    EXPECT_EQ(gm().GetMaxDifficultyOfLevel(nullptr), 0);
}

TEST_F(GameFlowQueries, ComboAnnouncementNShowsEntryNMinusOneAndNothingBeyondTheList) {
    // Owns the templates; the manager's list just refers to them.
    std::vector<std::unique_ptr<engine::GameObject>> announcements;
    for (const char* name : {"Combo1", "Combo2", "Combo3"}) {
        announcements.push_back(tw->CreateDetached(name));
        gm().comboLevelUpAnnunce.emplace_back(announcements.back().get());
    }
    auto shown = [&](const char* name) { return tw->Find(name) != nullptr; };
    gm().AnnouceComboLevelUp(1);
    EXPECT_TRUE(shown("Combo1(Clone)"));
    EXPECT_FALSE(shown("Combo2(Clone)"));
    gm().AnnouceComboLevelUp(3);
    EXPECT_TRUE(shown("Combo3(Clone)"));
    // Number 4 lies past the three entries and 0 would mean index -1. An unchanged root count
    // shows that neither call created an object.
    const std::size_t roots = tw->activeScene()->GetRootGameObjects().size();
    gm().AnnouceComboLevelUp(4);
    gm().AnnouceComboLevelUp(0);
    EXPECT_EQ(tw->activeScene()->GetRootGameObjects().size(), roots);
    // The templates die with this test body, before the manager does, so its list must not keep
    // referring to them.
    gm().comboLevelUpAnnunce.clear();
}

TEST_F(GameFlowQueries, FighterDescriptionsByIdAndByPublishedIndex) {
    FighterDescription hidden;
    hidden.id = "jet";
    // Goes in at index 1 without being marked published, so index 1 finds it in the full list but
    // not among the published fighters.
    gm().fighters.emplace_back(&hidden);
    EXPECT_EQ(gm().GetFighterDesc("jet"), &hidden);
    EXPECT_EQ(gm().GetFighterDesc("nope"), nullptr);
    EXPECT_EQ(gm().GetFighterDesc(1, false), &hidden);
    EXPECT_EQ(gm().GetFighterDesc(1, true), nullptr);
    EXPECT_EQ(gm().GetFighterDesc(0, true), &taxiDesc);
    EXPECT_EQ(gm().GetFighterDesc(-1, false), nullptr);
    // Two fighters are listed, but the count covers the published ones.
    EXPECT_EQ(gm().FightersCount(), 1);
    // The description is a local variable and the manager outlives it.
    gm().fighters.pop_back();
}

TEST_F(GameFlowQueries, CurrentLanguageFollowsTheDeviceUntilOneIsChosen) {
    engine::FakePlatform platform = engine::InstallFakePlatform(tw.world());
    platform.language.value = engine::SystemLanguage::French;
    // With no language stored, the device's value is the answer.
    gm().gameConfig->language = GameConfig::kNoLanguage;
    EXPECT_EQ(gm().CurrentLanguage(), static_cast<int>(engine::SystemLanguage::French));
    gm().SetCurrentLanguage(static_cast<int>(engine::SystemLanguage::German));
    // The device still reports French, so the stored choice takes precedence over it.
    EXPECT_EQ(gm().CurrentLanguage(), static_cast<int>(engine::SystemLanguage::German));
    EXPECT_EQ(gm().gameConfig->language, static_cast<int>(engine::SystemLanguage::German));
}

} // namespace
} // namespace Vexa::test
