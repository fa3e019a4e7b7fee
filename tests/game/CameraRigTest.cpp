// The level camera rig: it sits on the playable rectangle's centre line, sizes its view to the
// playable height (wider on narrow screens), follows the fighter sideways; named shakes kick
// its spring. Also the position modifier that carries an object with the scrolling.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/effects/CameraConfig.h"
#include "game/effects/CameraFollowingPlayer.h"
#include "game/effects/GamePlayCamera.h"
#include "game/effects/RealShake.h"
#include "game/effects/ShakeDef.h"
#include "game/movement/CommonPositionModifier.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa::test {
namespace {

class CameraRig : public GameFlowFixture {
protected:
    // A level of one section 100 high with a playable area `width` × 20, and a rig whose
    // camera draws into the default 540 × 960 target.
    void MakeLevel(float width) {
        StartLevel();
        engine::GameObject* section = tw->CreateGameObject("Section");
        section->SetActive(false);
        auto* info = section->AddComponent<LevelSectionInfo>();
        info->height = 100;
        info->playableWidth = width;
        info->playableHeight = 20;
        section->SetActive(true);
        rigObject = tw->CreateGameObject("Rig");
        rig = rigObject->AddComponent<CameraFollowingPlayer>();
        cameraObject = tw->CreateGameObject("Camera");
        cameraObject->transform().SetParent(&rigObject->transform(), false);
        camera = cameraObject->AddComponent<engine::Camera>();
        spring = cameraObject->AddComponent<RealShake>();
        gameplayCamera = cameraObject->AddComponent<GamePlayCamera>();
        gm().currentCamera = rigObject;
    }
    engine::GameObject* Fighter(float x) {
        engine::GameObject* fighter = tw->CreateGameObject("Fighter");
        fighter->SetTag("Player");
        fighter->transform().SetPosition({x, 0, 0});
        return fighter;
    }

    engine::GameObject* rigObject = nullptr;
    engine::GameObject* cameraObject = nullptr;
    CameraFollowingPlayer* rig = nullptr;
    engine::Camera* camera = nullptr;
    RealShake* spring = nullptr;
    GamePlayCamera* gameplayCamera = nullptr;
};

TEST_F(CameraRig, SitsOnThePlayableCentreLineAndSizesTheViewToThePlayableHeight) {
    MakeLevel(10);
    tw.Steps(30);
    const float progress = LevelInfo::Find()->progress;
    ASSERT_GT(progress, 0);
    EXPECT_FLOAT_EQ(rigObject->transform().position().y, progress + 10);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 10);
}

TEST_F(CameraRig, NarrowScreensShowAtLeastTheMinimumWidth) {
    MakeLevel(10);
    CameraConfig config;
    // 20 high on 540 × 960 shows 11.25 wide; ask for 12.
    config.minVisibleWidth = 12;
    gm().cameraConfig = &config;
    tw.Step();
    EXPECT_NEAR(camera->orthographicSize, 12.0f * 960 / 540 / 2, 1e-4);
    gm().cameraConfig = nullptr;
}

TEST_F(CameraRig, MappingBringsTheViewEdgeToThePlayableEdge) {
    // 16 wide playable, 11.25 visible: 2.375 of free travel each way.
    const std::pair<float, float> cases[] = {{8, 2.375f}, {-8, -2.375f}, {4, 1.1875f}, {0, 0}};
    MakeLevel(16);
    engine::GameObject* fighter = Fighter(0);
    for (const auto& [playerX, rigX] : cases) {
        fighter->transform().SetPosition({playerX, 0, 0});
        tw.Step();
        EXPECT_NEAR(rigObject->transform().position().x, rigX, 1e-4) << playerX;
    }
}

TEST_F(CameraRig, AViewWiderThanThePlayableAreaStaysCentred) {
    MakeLevel(10);
    Fighter(4);
    tw.Steps(3);
    EXPECT_FLOAT_EQ(rigObject->transform().position().x, 0);
}

TEST_F(CameraRig, SpeedCurveChasesTheFighterWithinTheTravel) {
    MakeLevel(16);
    rig->mode = CameraFollowingPlayer::FollowingMode::bySpeedCurve;
    // Constant factor 1: a step of 0.02 × 11.25 × 0.5 = 0.1125 units.
    rig->followingSpeed = engine::AnimationCurve({{0, 1, 0, 0}, {10, 1, 0, 0}});
    Fighter(8);
    tw.Step();
    EXPECT_NEAR(rigObject->transform().position().x, 0.1125f, 1e-4);
    tw.Steps(200);
    EXPECT_NEAR(rigObject->transform().position().x, 2.375f, 1e-4);
}

TEST_F(CameraRig, ANamedShakeKicksTheSpringWhichRingsOut) {
    MakeLevel(10);
    ShakeDef shakes;
    shakes.shakeDescs.push_back({"hit", 5, 0, 0, TapticStength::none});
    gameplayCamera->shakeDef = &shakes;
    spring->k = 200;
    spring->damping = 10;

    GamePlayCamera::ShakeCamera("unknown");
    EXPECT_FLOAT_EQ(spring->velocity, 0);
    GamePlayCamera::ShakeCamera("hit");
    EXPECT_FLOAT_EQ(spring->velocity, 5);
    EXPECT_NEAR(glm::length(spring->direction), 1, 1e-5);

    tw.Step();
    // v = 5 + 0.02 × (0 − 10 × 5) = 4; d = 0.02 × 4.
    EXPECT_FLOAT_EQ(spring->velocity, 4);
    EXPECT_FLOAT_EQ(spring->distance(), 0.08f);
    EXPECT_NEAR(glm::length(glm::vec2(cameraObject->transform().localPosition())), 0.08f, 1e-5);
    tw.Steps(300);
    EXPECT_NEAR(spring->distance(), 0, 1e-3);
}

TEST_F(CameraRig, ThePositionModifierCarriesWithTheScrollingAndClampsToThePlayableRect) {
    MakeLevel(10);
    engine::GameObject* carried = tw->CreateGameObject("Carried");
    auto* modifier = carried->AddComponent<CommonPositionModifier>();
    modifier->moveWithLevelScrolling = true;
    carried->transform().SetPosition({0, 5, 0});
    engine::GameObject* clamped = tw->CreateGameObject("Clamped");
    clamped->AddComponent<CommonPositionModifier>()->stayInPlayableRect = true;
    clamped->transform().SetPosition({9, 50, 0});

    tw.Steps(40);
    const float progress = LevelInfo::Find()->progress;
    EXPECT_NEAR(carried->transform().position().y, 5 + progress, 1e-4);
    EXPECT_FLOAT_EQ(clamped->transform().position().x, 5);
    // Pulled down to the top edge at the first step; inside the rectangle since.
    EXPECT_NEAR(clamped->transform().position().y, 20, 0.01);
    EXPECT_GT(progress, 0.1f);
}

} // namespace
} // namespace Vexa::test
