// Daily missions: the draw and its day, the counting rule as the game manager sees it, the
// completion tip, and the ids the save record brings back.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/game/missions/DailyMissionFixture.h"

namespace Vexa::test {
namespace {

// Drives the daily missions through a real game manager, a clock set by hand and a save record,
// and checks which missions are in play and what counts towards them. Options are offered before
// gm() to reach the manager's template, or after it to change the live pool. The draw happens in
// the manager's frame or by calling RefreshMissions, and leaves ids in the record and definitions
// in the pool's current missions. Tests that write ids into the record themselves skip the draw,
// and so fix exactly what is in play.
TEST_F(DailyMissions, TheFirstFrameDrawsThreeStoresTodaysMidnightAndWritesTheFile) {
    OfferIds({"a", "b", "c", "d", "e"});
    ASSERT_FALSE(SaveFileExists());
    gm();
    tw.Frame();

    const StringList drawn = InPlay();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), 3u);
    // The clock stands at 21:07:12 on 5 March, but the stored date is the midnight that day began
    // with.
    EXPECT_EQ(record().GetDailyMissionRefreshedDate(), LocalTime(3, 5, 0));
    EXPECT_EQ(Pool().currentMissions.size(), 3u);
    EXPECT_EQ(SavedData()["currentMissions"], nlohmann::json(drawn));
    EXPECT_EQ(LogCount("[Daily Mission]RefreshMission"), 1u);

    // Later frames of the same day must leave the draw alone and log no second refresh.
    tw.Frames(5);
    EXPECT_EQ(InPlay(), drawn);
    EXPECT_EQ(LogCount("[Daily Mission]RefreshMission"), 1u);
}

TEST_F(DailyMissions, EveryEligibleOptionIsDrawnUpToThreeAndALockedLevelKeepsItsOptionOut) {
    // The manager is made first, so each case replaces the pool of the live one.
    gm();
    const struct {
        const char* name;
        StringList pool;
        // Options of the pool (by index) that require the locked level.
        std::vector<int> needLocked;
        std::size_t drawn;
    } cases[] = {
        {"an empty pool", {}, {}, 0},
        {"two options", {"a", "b"}, {}, 2},
        {"five options", {"a", "b", "c", "d", "e"}, {}, 3},
        {"a locked level", {"a", "b"}, {1}, 1},
        {"one id offered twice", {"a", "a", "b"}, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MissionDef*> pool = OfferIds(c.pool);
        for (int i : c.needLocked)
            pool[static_cast<std::size_t>(i)]->requiredUnlockedLevels = {&lockedLevel};
        // The draw is random, so it is repeated twenty times to bring out a duplicate or a locked
        // option that would slip in only now and then.
        for (int draw = 0; draw < 20; ++draw) {
            Pool().RefreshMissions();
            const StringList ids = InPlay();
            EXPECT_EQ(ids.size(), c.drawn);
            EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
            for (int i : c.needLocked)
                EXPECT_EQ(std::count(ids.begin(), ids.end(), c.pool[i]), 0);
        }
    }

    record().UnlockLevel("level9");
    Pool().RefreshMissions();
    EXPECT_EQ(InPlay().size(), 2u) << "unlocked, the level's option is drawn";
}

TEST_F(DailyMissions, TheSameSeedDrawsTheSameMissions) {
    // Eight options allow 56 different sets of three, so two equal draws are unlikely to come
    // about by chance.
    OfferIds({"a", "b", "c", "d", "e", "f", "g", "h"});
    gm();
    std::vector<StringList> draws;
    for (int run = 0; run < 2; ++run) {
        // Seeding again before each draw starts both from the same random state; without it the
        // second would carry on where the first stopped.
        tw->random().Seed(77);
        Pool().RefreshMissions();
        draws.push_back(InPlay());
    }
    EXPECT_EQ(draws[0], draws[1]);
}

TEST_F(DailyMissions, MissionsAreRedrawnOnTheFirstFrameAfterTheNextMidnight) {
    OfferIds({"a"});
    gm();
    tw.Frame();
    ASSERT_EQ(InPlay(), StringList{"a"});
    // With 5 March stored, the next midnight is 6 March 0:00. That instant still belongs to the
    // old draw, and one second later does not. A clock set back before the stored day also brings
    // a new draw, so the date need not move forward.
    const struct {
        const char* name;
        engine::DateTime now;
        bool redrawn;
    } cases[] = {
        {"the same evening", LocalTime(3, 5, 23, 59, 59), false},
        {"midnight itself", LocalTime(3, 6, 0), false},
        {"just after midnight", LocalTime(3, 6, 0, 0, 1), true},
        {"a week later", LocalTime(3, 13, 9), true},
        {"a clock turned back a week", LocalTime(2, 27, 9), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the record back to a draw made on 5 March with one step of progress and a
        // completion, whatever the previous case left.
        record().dailyMissionRefreshedDate = LocalTime(3, 5, 0);
        record().AddMissionProgress("a", 1);
        record().SetDailyMissionCompleted("a");
        platform.clock.Set(c.now);
        tw.Frame();
        EXPECT_EQ(record().GetDailyMissionRefreshedDate(),
                  c.redrawn ? c.now.date() : LocalTime(3, 5, 0));
        // A draw clears the day's progress and completions.
        EXPECT_EQ(record().GetIntMissionProgress("a"), c.redrawn ? 0 : 1);
        EXPECT_EQ(record().IsDailyMissionCompleted("a"), !c.redrawn);
        // Cases without a redraw keep their progress, so the next would reach 2 instead of 1 if it
        // were not cleared here.
        record().ClearDailyMissionProgress();
        record().completedMissions->clear();
    }
}

TEST_F(DailyMissions, TheMissionsInPlayDecideThroughTheGameManagerWhetherAnEventCounts) {
    Offer({&Def("menus"), &Def("level0", 1, true, 0), &Def("level1", 1, true, 1)});
    gm();
    // All four tasks of difficulties 0 and 1 are marked done, which leaves 2 as the first
    // difficulty not yet completed.
    for (int difficulty = 0; difficulty < 2; ++difficulty)
        for (std::string_view task : {GameManager::kAllEnemy, GameManager::kUntouched,
                                      GameManager::kAllWingman, GameManager::kAllBossCore})
            record().SetMissionTaskComplete("level1", difficulty, task);
    gm().currentLevelDesc = &level;
    // The event is one no mission watches: the mission in play decides all the same.
    const struct {
        const char* name;
        const char* inPlay;
        bool playing;
        int difficulty;
        bool counts;
    } cases[] = {
        {"a menu mission counts in the menus", "menus", false, 0, true},
        {"a level mission counts nothing in the menus", "level0", false, 2, false},
        {"difficulty 2 is past the two completed ones", "level0", true, 2, true},
        {"difficulty 1 is not", "level0", true, 1, false},
        {"the mission's bias of one lets 1 count", "level1", true, 1, true},
        {"an id the pool lacks decides nothing", "gone", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The id goes straight into the record, so no draw is needed and the case can name a
        // mission the pool does not have.
        record().currentMissions = StringList{c.inPlay};
        record().ClearDailyMissionProgress();
        // A level mission needs a level being played: level0 at difficulty 2 counts nothing in the
        // menus. In play, difficulty plus bias has to reach 2, so 1 + 0 fails while 1 + 1 passes.
        gm().isInLevel = c.playing;
        gm().currentLevelDifficulty = c.difficulty;
        record().AddMissionProgress("playAD", 1);
        EXPECT_EQ(record().GetIntMissionProgress("playAD"), c.counts ? 1 : 0);
    }
}

TEST_F(DailyMissions, AMissionEventCountsOnlyForACountingMissionInPlay) {
    MissionDef& shown = Def("playAD");
    shown.missionType = MissionDef::Types::dmt_bool;
    Offer({&Def("revive"), &shown});
    gm();
    record().currentMissions = StringList{"revive", "playAD"};
    // Ids written into the record do not change the pool's list of definitions by themselves; this
    // looks them up again.
    Pool().RebuildCurrentMissions();
    for (const char* id : {"revive", "playAD", "useBomb"})
        Pool().AddMissionEvent(id, 2.5f, 7);
    // One event adds one, whatever the 2.5 and the 7 passed with it.
    EXPECT_EQ(record().GetIntMissionProgress("revive"), 1);
    EXPECT_EQ(record().GetIntMissionProgress("playAD"), 0) << "not a counting mission";
    EXPECT_EQ(record().GetIntMissionProgress("useBomb"), 0) << "not in play";
}

TEST_F(DailyMissions, AReachedTargetShowsItsTipOnceAndStaysCompleteUntilTheNextDraw) {
    // The target is 2, so the first step must not complete the mission and the second must.
    Offer({&Def("revive", 2)});
    auto tip = tw->CreateDetached("Tip");
    tip->AddComponent<engine::ui::RectTransform>();
    tip->AddComponent<engine::ui::Text>();
    gm();
    // The window manager gets a plain pointer while the test keeps the ownership, so tip has to
    // live as long as tips may be shown.
    windows().tipComponent = tip.get();
    tw.Frame();
    ASSERT_EQ(InPlay(), StringList{"revive"});

    record().AddMissionProgress("revive", 1);
    tw.Frames(3);
    EXPECT_FALSE(record().IsDailyMissionCompleted("revive"));
    // Progress runs on to 2, 3 and 4; only the first of these may log, store the completion and
    // show a tip.
    for (int more = 0; more < 3; ++more) {
        record().AddMissionProgress("revive", 1);
        tw.Frames(3);
    }
    EXPECT_TRUE(record().IsDailyMissionCompleted("revive"));
    EXPECT_EQ(LogCount("[daily mission] mission completerevive"), 1u);
    EXPECT_EQ(*record().completedMissions, StringList{"revive"});
    const engine::GameObject* shown = tw->Find("Tip(Clone)");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetComponent<engine::ui::Text>()->text, "mission complete revive");

    // On the next day the single option is drawn again, so the same mission is in play but starts
    // from nothing.
    platform.clock.Set(LocalTime(3, 6, 8));
    tw.Frame();
    EXPECT_FALSE(record().IsDailyMissionCompleted("revive"));
    EXPECT_EQ(record().GetIntMissionProgress("revive"), 0);
}

TEST_F(DailyMissions, StoredIdsWithoutAnOptionAreSkippedAtCreationAndAfterAReload) {
    const std::vector<MissionDef*> pool = OfferIds({"revive", "useBomb"});
    {
        // A separate record writes the save file as an earlier session would have, and is gone
        // before the manager loads it.
        GameDataModel stored;
        stored.CanSave(true);
        stored.currentMissions = StringList{"gone", "revive"};
        // Today's midnight marks the stored draw as current; with an older date the first frame
        // would redraw and replace these ids.
        stored.dailyMissionRefreshedDate = LocalTime(3, 5, 0);
        ASSERT_TRUE(stored.Save());
    }
    gm();
    tw.Frame();
    EXPECT_EQ(LogCount("[Daily Mission]RefreshMission"), 0u) << "today's draw is kept";
    ASSERT_EQ(Pool().currentMissions.size(), 1u);
    EXPECT_EQ(Pool().currentMissions[0].get(), pool[0]);

    record().currentMissions = StringList{"useBomb", "gone", "revive"};
    ASSERT_TRUE(record().Save());
    gm().ReloadData();
    // The unknown id leaves no gap, and the rest keep the record's order rather than the pool's:
    // useBomb, the second option, comes first.
    ASSERT_EQ(Pool().currentMissions.size(), 2u);
    EXPECT_EQ(Pool().currentMissions[0].get(), pool[1]);
    EXPECT_EQ(Pool().currentMissions[1].get(), pool[0]);
}

} // namespace
} // namespace Vexa::test
