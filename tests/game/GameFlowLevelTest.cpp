// The level a level scene builds: sections stacked by the loader, the current section, the
// progress speed with its acceleration, and the hold of the progress by a screen.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "game/level/LevelLoader.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa::test {
namespace {

class GameFlowLevel : public GameFlowFixture {
protected:
    // A section template with the given height and a speed of `speed` at every difficulty but
    // 2, which runs at `speed2`.
    engine::GameObject* SectionTemplate(const char* name, float height, float speed, float speed2) {
        auto& section = sectionTemplates.emplace_back(tw->CreateDetached(name));
        auto* info = section->AddComponent<LevelSectionInfo>();
        info->height = height;
        info->levelProgressSpeed = info->levelProgressSpeed_1 = info->levelProgressSpeed_3 = speed;
        info->levelProgressSpeed_2 = speed2;
        return section.get();
    }
    // A level scene's loader with two sections of 10 and 12, placed on its first frame.
    LevelInfo& LoadTwoSections() {
        engine::GameObject* loader = tw->CreateGameObject("LevelLoader");
        loader->SetActive(false);
        auto* component = loader->AddComponent<LevelLoader>();
        component->levelSectionDescs = {{"Level1", SectionTemplate("A", 10, 2, 3)},
                                        {"Level1", SectionTemplate("B", 12, 4, 5)}};
        loader->SetActive(true);
        tw.Frame(0);
        return *LevelInfo::Find();
    }

    std::vector<std::unique_ptr<engine::GameObject>> sectionTemplates;
};

TEST_F(GameFlowLevel, TheLoaderStacksTheSectionsBottomToTopAndTotalsThem) {
    StartLevel();
    LevelInfo& info = LoadTwoSections();
    ASSERT_EQ(info.sections.size(), 2u);
    EXPECT_EQ(info.sections[0]->gameObject().name(), "A(Clone)");
    EXPECT_FLOAT_EQ(info.sections[0]->offset, 0);
    EXPECT_FLOAT_EQ(info.sections[1]->offset, 10);
    EXPECT_FLOAT_EQ(info.sections[1]->transform().position().y, 10);
    EXPECT_FLOAT_EQ(info.Height(), 22);
    EXPECT_EQ(LevelLoader::Instance()->levelSectionConcatened, 2);
    EXPECT_TRUE(gm().IsCollectEnemiesDone);
    EXPECT_TRUE(tw.log().Contains("[LevelInit] add level secInfo: B(Clone)  :  Untitled"));
    EXPECT_TRUE(tw.log().Contains("level total enemy count: 0"));
}

TEST_F(GameFlowLevel, CurrentSectionBoundaryBelongsToTheUpperOneAndBeyondTheTopToTheLast) {
    StartLevel();
    LevelInfo& info = LoadTwoSections();
    LevelSectionInfo* a = info.sections[0].get();
    LevelSectionInfo* b = info.sections[1].get();
    const std::pair<float, LevelSectionInfo*> cases[] = {{0, a},  {9.99f, a}, {10, b}, {21.9f, b},
                                                         {22, b}, {500, b},   {-1, b}};
    for (const auto& [progress, section] : cases) {
        info.progress = progress;
        EXPECT_EQ(info.CurrentSection(), section) << progress;
    }
    info.progress = 3;
    EXPECT_FLOAT_EQ(info.PlayableWidth(), 10);
    EXPECT_FLOAT_EQ(info.PlayableRect().y, 3);
    EXPECT_FLOAT_EQ(info.PlayableLeftBound(), -5);
}

TEST_F(GameFlowLevel, SpeedRisesBySquaredSpeedPerSecondAndFollowsTheDifficulty) {
    StartLevel();
    LevelInfo& info = LoadTwoSections();
    info.currentLevelProgressSpeed = info.targetLevelProgressSpeed = 0;
    tw.Step();
    EXPECT_FLOAT_EQ(info.targetLevelProgressSpeed, 2);
    // S = 2 and a step of 0.02 s: +0.08 a step, 2 after 25 steps.
    for (int step = 1; step <= 25; ++step) {
        const float before = info.progress;
        tw.Step();
        EXPECT_NEAR(info.currentLevelProgressSpeed, 0.08f * step, 1e-4f) << step;
        EXPECT_NEAR(info.scrollingDelta.y, info.progress - before, 1e-6f);
    }
    EXPECT_EQ(info.currentLevelProgressSpeed, 2.0f);
    EXPECT_FLOAT_EQ(info.levelScroller->transform().position().y, info.progress);

    const std::pair<int, float> speeds[] = {{2, 3.0f}, {5, 2.0f}, {1, 2.0f}, {0, 2.0f}};
    for (const auto& [difficulty, speed] : speeds) {
        gm().currentLevelDifficulty = difficulty;
        EXPECT_FLOAT_EQ(info.CurrentSection()->GetLevelProgressSpeed(), speed) << difficulty;
    }
}

TEST_F(GameFlowLevel, AScreenHoldsTheProgressWhileItLives) {
    StartLevel();
    LevelInfo& info = LoadTwoSections();
    tw.Steps(40);
    ASSERT_EQ(info.currentLevelProgressSpeed, 2.0f);
    engine::GameObject* page = tw->CreateGameObject("ContinuePage");
    info.PauseProgressByUI(page);
    // Full speed runs on for 1 / S seconds after the hold: S / A = 25 steps at most.
    tw.Steps(30);
    EXPECT_EQ(info.currentLevelProgressSpeed, 0.0f);
    const float held = info.progress;
    tw.Steps(10);
    EXPECT_EQ(info.progress, held);

    // A key object destroyed without dying still lets the level go on.
    tw->Destroy(page);
    tw.Steps(5);
    EXPECT_GT(info.progress, held);
}

} // namespace
} // namespace Vexa::test
