// The game's levels on their real data: each is listed, opens the next, stacks its own sections
// and names the kind of every enemy; and a level scene gives the level camera its own colour.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/data/DataStore.h"
#include "engine/render/Camera.h"
#include "game/combat/EnemyBase.h"
#include "game/combat/Meta.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/effects/GamePlayCamera.h"
#include "game/effects/LevelBackdrop.h"
#include "game/level/EnemySpawnIndicator.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelSectionInfo.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa {
namespace {

using engine::GameObject;

// What one level's scene holds, read without starting it.
struct LevelScene {
    std::vector<std::unique_ptr<GameObject>> roots;
    const LevelLoader* loader = nullptr;
    const LevelBackdrop* backdrop = nullptr;
};

class LevelsDataTest : public ::testing::Test {
protected:
    LevelsDataTest() : store(tw.world(), engine::test::TestWorld::DataRoot()) {
        store.LoadProject();
    }

    const LevelDesc* Listed(const std::string& id) {
        for (const auto& level :
             store.Template("core/game_manager")->GetComponent<GameManager>()->levels)
            if (level && level->id == id)
                return level.get();
        return nullptr;
    }
    LevelScene Scene(const LevelDesc& desc) {
        LevelScene scene;
        scene.roots = store.BuildScene(tw.world(), desc.levelName);
        for (const auto& root : scene.roots) {
            if (const auto* loader = root->GetComponent<LevelLoader>())
                scene.loader = loader;
            if (const auto* backdrop = root->GetComponent<LevelBackdrop>())
                scene.backdrop = backdrop;
        }
        return scene;
    }

    engine::test::TestWorld tw;
    engine::DataStore store;
};

TEST_F(LevelsDataTest, EachLevelIsListedOpensTheNextAndStacksSectionsOfItsOwnSpeedAndLength) {
    struct Case {
        const char* id;
        const char* displayed;
        const char* next; // "" for the last one
        bool locked;
    };
    const Case cases[] = {{"level1", "Level 1", "level2", false},
                          {"level2", "Level 2", "level3", true},
                          {"level3", "Level 3", "", true}};
    const LevelDesc* first = Listed("level1");
    ASSERT_NE(first, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const LevelDesc* desc = Listed(c.id);
        ASSERT_NE(desc, nullptr) << "in the game manager's levels";
        EXPECT_TRUE(desc->published);
        EXPECT_EQ(desc->lockedByDefault, c.locked);
        EXPECT_EQ(desc->displayedLevelName, c.displayed);
        EXPECT_EQ(desc->difficulitys.size(), first->difficulitys.size()) << "the same difficulties";
        const LevelDesc* next = desc->nextLevel.empty() ? nullptr : desc->nextLevel.front().get();
        EXPECT_EQ(next ? next->id : "", c.next);

        const LevelScene scene = Scene(*desc);
        ASSERT_NE(scene.loader, nullptr) << "the scene " << desc->levelName << " has a loader";
        EXPECT_GE(scene.loader->levelSectionDescs.size(), 3u);
        std::set<float> speeds;
        std::set<float> heights;
        for (const auto& section : scene.loader->levelSectionDescs) {
            ASSERT_NE(section.levelSectionPrefab.get(), nullptr);
            const auto* info = section.levelSectionPrefab->GetComponent<LevelSectionInfo>();
            ASSERT_NE(info, nullptr) << section.levelSectionPrefab->name();
            for (const float speed : {info->levelProgressSpeed, info->levelProgressSpeed_1,
                                      info->levelProgressSpeed_2, info->levelProgressSpeed_3})
                EXPECT_GT(speed, 0.0f) << section.levelSectionPrefab->name();
            EXPECT_GT(info->height, 0.0f);
            speeds.insert(info->levelProgressSpeed);
            heights.insert(info->height);
        }
        EXPECT_EQ(speeds.size(), scene.loader->levelSectionDescs.size());
        EXPECT_EQ(heights.size(), scene.loader->levelSectionDescs.size());
    }
}

// Every enemy kill in the newer levels counts towards a kind for the daily missions, and each boss
// holds the progress until it goes, so the boss-core task can be met.
TEST_F(LevelsDataTest, TheNewerLevelsNameEveryEnemysKindAndHoldTheProgressForTheirBosses) {
    // Colours compared by their red, green and blue.
    std::set<std::tuple<float, float, float>> colours;
    for (const char* id : {"level2", "level3"}) {
        SCOPED_TRACE(id);
        const LevelDesc* desc = Listed(id);
        ASSERT_NE(desc, nullptr);
        const LevelScene scene = Scene(*desc);
        ASSERT_NE(scene.loader, nullptr);
        int bosses = 0;
        for (const auto& section : scene.loader->levelSectionDescs) {
            std::vector<EnemyBase*> enemies;
            section.levelSectionPrefab->GetComponentsInChildren(enemies, true);
            for (const EnemyBase* enemy : enemies) {
                // A centipede's own object only holds its segments, which name their kind.
                if (enemy->countEnemyKills || enemy->isBoss)
                    EXPECT_NE(enemy->gameObject().GetComponent<Meta>(), nullptr)
                        << enemy->gameObject().name() << " in "
                        << section.levelSectionPrefab->name();
                if (!enemy->isBoss)
                    continue;
                ++bosses;
                const auto* mark =
                    enemy->gameObject().parent()->GetComponent<EnemySpawnIndicator>();
                ASSERT_NE(mark, nullptr) << enemy->gameObject().name();
                EXPECT_TRUE(mark->pauseProgress);
                ASSERT_EQ(mark->progressKeyObjects.size(), 1u);
                EXPECT_EQ(mark->progressKeyObjects.front().get(), &enemy->gameObject());
            }
        }
        EXPECT_EQ(bosses, 1);
        ASSERT_NE(scene.backdrop, nullptr) << "a background colour of its own";
        const engine::Color c = scene.backdrop->backgroundColor;
        colours.emplace(c.r, c.g, c.b);
    }
    const auto* camera =
        store.Template("cameras/game_camera")->GetComponentInChildren<engine::Camera>(true);
    ASSERT_NE(camera, nullptr);
    const engine::Color c = camera->backgroundColor;
    colours.emplace(c.r, c.g, c.b);
    EXPECT_EQ(colours.size(), 3u) << "Level1 keeps the camera's own colour; the others differ";
}

class LevelBackdropTest : public test::GameFlowFixture {
protected:
    // A camera rig as the manager makes them, the camera a child of the rig; a level camera
    // carries a GamePlayCamera, the menu's does not.
    engine::Camera* NewRig(bool level) {
        GameObject* rig = tw->CreateGameObject("Rig");
        GameObject* camera = tw->CreateGameObject("Camera");
        camera->transform().SetParent(&rig->transform());
        if (level)
            camera->AddComponent<GamePlayCamera>();
        gm().currentCamera = rig;
        return camera->AddComponent<engine::Camera>();
    }
};

// The manager makes its level camera after the level scene has loaded, and anew when it switches
// cameras; each new level camera takes the level's colour, and the menu's camera does not.
TEST_F(LevelBackdropTest, EachLevelCameraTheManagerHoldsTakesTheLevelsColour) {
    const engine::Color night{0.02f, 0.1f, 0.12f, 1.0f};
    gm();
    tw.Frame(); // the manager has started, with no camera yet
    auto* backdrop = tw->CreateGameObject("Backdrop")->AddComponent<LevelBackdrop>();
    backdrop->backgroundColor = night;
    tw.Frame(); // nothing to paint

    engine::Camera* first = NewRig(true);
    const engine::Color untouched = first->backgroundColor;
    ASSERT_NE(untouched, night);
    tw.Frame();
    EXPECT_EQ(first->backgroundColor, night);

    tw->Destroy(gm().currentCamera.get());
    engine::Camera* second = NewRig(true);
    EXPECT_EQ(second->backgroundColor, untouched);
    tw.Frame();
    EXPECT_EQ(second->backgroundColor, night) << "the new camera is painted too";

    tw->Destroy(gm().currentCamera.get());
    engine::Camera* menu = NewRig(false);
    tw.Frame();
    EXPECT_EQ(menu->backgroundColor, untouched) << "the menu's camera keeps its colour";
}

} // namespace
} // namespace Vexa
