// Camera geometry: conversions between screen, viewport and world points, and which camera
// is the main one.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/null/NullRenderBackend.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// Compares each component on its own with a tolerance of a thousandth, because the conversions go
// through float matrices or divisions and rarely land on exact values.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class RenderCamera : public ::testing::Test {
protected:
    // The default position puts the plane z = 0 ten units in front of the camera, which is why
    // most screen points below carry a z of 10. The name is only a label here; tests that need a
    // main camera set the tag themselves.
    Camera& Add(const char* name, glm::vec3 position = {2, 3, -10}) {
        GameObject* object = tw->CreateGameObject(name);
        object->transform().SetPosition(position);
        return *object->AddComponent<Camera>();
    }
    TestWorld tw;
};

TEST_F(RenderCamera, ScreenPointsMapToTheWorldAndBack) {
    // Without a render system the screen has the default size, 540 × 960.
    Camera& camera = Add("Eye");
    EXPECT_EQ(camera.pixelWidth(), 540);
    // 540 / 960 = 0.5625, and a half height of 5 units times this gives the half width of 2.8125
    // used in the table.
    EXPECT_FLOAT_EQ(camera.aspect(), 0.5625f);
    struct Case {
        glm::vec3 screen;
        glm::vec3 world;
    };
    // Five units above and below the camera, 2.8125 either side.
    const std::vector<Case> cases{
        {{270, 480, 10}, {2, 3, 0}},
        {{0, 0, 10}, {2 - 2.8125f, -2, 0}},
        {{540, 960, 12}, {2 + 2.8125f, 8, 2}},
        {{405, 240, 10}, {2 + 1.40625f, 0.5f, 0}},
    };
    // The z of a screen point is the distance from the camera, so 12 from z = -10 lands on z = 2.
    // For the last row, x = 405 is a quarter of the width right of centre, 0.25 × 5.625 = 1.40625
    // units, and y = 240 is a quarter of the height below it, 3 - 2.5 = 0.5.
    for (const Case& c : cases) {
        ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen);
    }
    ExpectNear(camera.ViewportToWorldPoint({1, 1, 10}), {2 + 2.8125f, 8, 0});
    ExpectNear(camera.WorldToViewportPoint({2, 3, 0}), {0.5f, 0.5f, 10});
}

TEST_F(RenderCamera, TurnedAndPartialViewsStillRoundTrip) {
    Camera& camera = Add("Eye");
    camera.transform().SetEulerZ(90);
    // The right half of a 540-pixel screen starts at x = 270, so the middle of this view is 270 +
    // 135 = 405, the point used below to find the camera's own position.
    camera.rect = {0.5f, 0, 0.5f, 1};
    camera.orthographicSize = 4;
    EXPECT_EQ(camera.pixelRect(), Rect(270, 0, 270, 960));
    // Turned a quarter to the left, the screen's right points up the world's y axis.
    const glm::vec3 centre = camera.ScreenToWorldPoint({405, 480, 10});
    ExpectNear(centre, {2, 3, 0});
    const glm::vec3 right = camera.ScreenToWorldPoint({540, 480, 10});
    EXPECT_NEAR(right.x, 2, 1e-3f);
    EXPECT_GT(right.y, 3);
    for (const glm::vec3 p : {glm::vec3(300, 10, 5), glm::vec3(500, 900, 20)})
        ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(p)), p);
}

TEST_F(RenderCamera, SizesFollowTheScreenOrTheTarget) {
    auto backend = std::make_unique<NullRenderBackend>(glm::ivec2(300, 400));
    tw->AddSystem(std::make_unique<RenderSystem>(tw.world(), std::move(backend)));
    Camera& camera = Add("Eye");
    EXPECT_EQ(camera.targetSize(), glm::ivec2(300, 400));
    // A target texture takes precedence over the screen size, and the aspect follows it at once:
    // 128 / 64 = 2.
    camera.targetTexture = RenderTexture::Create(128, 64);
    EXPECT_EQ(camera.targetSize(), glm::ivec2(128, 64));
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
}

TEST_F(RenderCamera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& untagged = Add("Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = Add("First");
    first.gameObject().SetTag("MainCamera");
    Camera& second = Add("Second");
    second.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &first);
    // Disabling the component and deactivating its object must both take a camera out of the
    // search, so the first and then the second drop out by different routes.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)untagged;
}

} // namespace

} // namespace engine::test
