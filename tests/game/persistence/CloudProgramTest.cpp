// Two installs of the program sharing one cloud folder, run one after the other.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/GameDataSync.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDataRoot.h"

namespace Vexa::test {
namespace {

using engine::test::TempDataRoot;

// Runs the whole program twice without a display, with separate data folders and one cloud folder,
// then compares the save files left behind. RunInstall does one run and returns the summary it
// printed, parsed as JSON. The order matters: the first install's upload is what the second one
// merges.
nlohmann::json RunInstall(const TempDataRoot& data, const TempDataRoot& cloud) {
    AppOptions options;
    options.headless = true;
    options.seconds = 20;
    options.summary = true;
    options.cloudDir = cloud.path();
    const engine::test::ProgramRun run = engine::test::RunProgram(options, data.path());
    EXPECT_EQ(run.status, 0) << run.err;
    // With exceptions turned off, output that is not JSON gives a discarded value instead of a
    // throw.
    return nlohmann::json::parse(run.out, nullptr, false);
}

TEST(CloudProgram, ASecondInstallTakesTheFirstOnesLevelsAndKeepsItsOwnGold) {
    engine::CaptureSink log;
    engine::ScopedSink logScope(log);
    TempDataRoot cloud;
    TempDataRoot a;
    TempDataRoot b;
    // What install A earned before: a level with two tasks, and gold.
    GameDataModel earned;
    earned.gold = 157;
    LevelData& level = (*earned.levelDatas)["level1"];
    level.highestScore = 12525;
    (*level.progressDatas)[0].missions->Set("ALL_BOSSCORE", true);
    // Written before the first run, so install A starts with it as its own save.
    a.Write("Game.dat", earned.SerializeForCloudStorage().value());

    const nlohmann::json first = RunInstall(a, cloud);
    EXPECT_EQ(first["signedIn"], true);
    const nlohmann::json second = RunInstall(b, cloud);
    EXPECT_EQ(second["cloudMerges"], 1);
    const auto record = GameDataSync::ReadCloudRecord(b.Read("Game.dat"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetLevelHighestScore("level1"), 12525);
    EXPECT_TRUE(record->IsMissionTaskComplete("level1", 0, "ALL_BOSSCORE"));
    // B's folder started empty, so 0 shows that A's 157 stayed behind while the level came over.
    EXPECT_EQ(record->gold, 0u);
    EXPECT_EQ(GameDataSync::ReadCloudRecord(a.Read("Game.dat"))->gold, 157u);
}

} // namespace
} // namespace Vexa::test
