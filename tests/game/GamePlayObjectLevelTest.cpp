// What a gameplay object asks of the game manager: the camera shake and the daily-mission
// counters of a kill, and the play area widened by the current camera's view.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/combat/Meta.h"
#include "game/effects/GamePlayCamera.h"
#include "game/effects/RealShake.h"
#include "game/effects/ShakeDef.h"
#include "tests/game/AnyMission.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa {
namespace {

using engine::GameObject;

using test::AnyMission;

// Adds a shake camera and a boss to the flow fixture. A test that needs the current camera calls
// MakeCamera() before Spawn(), because Spawn() already runs the step in which the play area is
// checked.
class GamePlayObjectLevelTest : public test::GameFlowFixture {
protected:
    GamePlayObjectLevelTest() {
        // The name has to match cameraShakeDescOnDead in Spawn(), and the 14 is the spring
        // velocity that the killed case expects.
        shakes.shakeDescs.push_back({"boss_down", 14, 15, 0.8f, TapticStength::none});
    }

    // The level camera: a camera of half height 5 at (0, 50) with the shake spring (which
    // owns the camera's local position, so the rig is placed).
    void MakeCamera() {
        GameObject* rig = tw->CreateGameObject("GameCamera");
        rig->transform().SetPosition({0, 50, -10});
        GameObject* camera = tw->CreateGameObject("Camera");
        camera->transform().SetParent(&rig->transform(), false);
        camera->AddComponent<engine::Camera>()->orthographicSize = 5;
        camera->AddComponent<GamePlayCamera>()->shakeDef = &shakes;
        spring = camera->AddComponent<RealShake>();
        // The manager is given the rig, while the Camera component sits on the rig's child.
        gm().currentCamera = rig;
    }

    // The object is switched off while it is filled in, so that its hit points, shake name and
    // types are in place before it starts; the step then starts it.
    GamePlayObjectBase* Spawn(glm::vec2 at, bool extendToView = false) {
        GameObject* o = tw->CreateGameObject("Boss");
        o->SetActive(false);
        o->transform().SetPosition({at, 0});
        auto* g = o->AddComponent<GamePlayObjectBase>();
        g->maxHP = g->initialHP = 10;
        g->cameraShakeDescOnDead = "boss_down";
        g->extentBoundToView = extendToView;
        // Each type has its own kill counter, named "kill" plus the type: one death raises both
        // "killboss" and "killdrone".
        o->AddComponent<Meta>()->types = {"boss", "drone"};
        o->SetActive(true);
        tw.Step();
        return g;
    }

    ShakeDef shakes;
    // Null until MakeCamera() has run.
    RealShake* spring = nullptr;
};

TEST_F(GamePlayObjectLevelTest, AKillShakesTheCameraAndCountsTheKillMissions) {
    struct Case {
        DeadCause cause;
        float velocity;
        int kills;
    };
    AnyMission missions;
    // The context points at a local of this test, so it is taken back before the test returns.
    gm().gameData->SetMissionContext(&missions);
    gm().gameData->currentMissions = GameDataModel::StringList{"any"};
    MakeCamera();
    // Mission progress carries over from case to case, so the expected count is a running sum,
    // while the spring is set back to 0 for each case.
    int expectedKills = 0;
    for (const Case c : {Case{DeadCause::endOfLife, 0, 0}, Case{DeadCause::killed, 14, 1}}) {
        SCOPED_TRACE(std::string(engine::EnumName(c.cause)));
        spring->velocity = 0;
        GamePlayObjectBase* g = Spawn({0, 5});
        g->Dead(c.cause);
        expectedKills += c.kills;
        EXPECT_EQ(spring->velocity, c.velocity);
        EXPECT_EQ(gm().gameData->GetIntMissionProgress("killboss"), expectedKills);
        EXPECT_EQ(gm().gameData->GetIntMissionProgress("killdrone"), expectedKills);
    }
    gm().gameData->SetMissionContext(nullptr);
}

TEST_F(GamePlayObjectLevelTest, ThePlayAreaWidensToTheCurrentCamerasView) {
    AddSection(1000); // playable x in [-5, 5], y in [0, 20]
    MakeCamera();     // sees y in [45, 55]
    struct Case {
        glm::vec2 position;
        bool extendToView;
        bool inside;
    };
    // (0, 50) lies above the play area but within the view's 45 to 55, so the flag decides. (0, 5)
    // is outside the view and still counts, since the view is added to the area and does not
    // replace it. (0, 70) is outside both.
    const Case cases[] = {
        {{0, 50}, false, false},
        {{0, 50}, true, true},
        {{0, 5}, true, true},
        {{0, 70}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.y << (c.extendToView ? " widened" : ""));
        GamePlayObjectBase* g = Spawn(c.position, c.extendToView);
        EXPECT_EQ(g->hasEverInsideBound(), c.inside);
        tw->DestroyImmediate(&g->gameObject());
    }
}

} // namespace
} // namespace Vexa
