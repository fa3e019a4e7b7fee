// The parallax backdrop: each plane slides on screen by its factor of the camera's travel (and
// its own drift), the tiles keep the view covered however far the camera goes, following makes
// no objects once the view is covered, and every level scene carries a far, mid and near plane.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/data/DataStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "game/effects/ParallaxBackdrop.h"
#include "game/effects/ParallaxDrift.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using engine::GameObject;

// Tests the backdrop in three ways: by calling Follow with an eye position, a half view size and a
// time; by running frames with a tagged camera; and by building and drawing the planes stored in
// the project's data. Tiles may jump by a whole tile step when they are reused, so movement is
// compared modulo that step, while coverage and object counts are checked separately. A data store
// has to load the project before scenes or templates are taken from it. The closing test checks
// the separate drift calculation for the menu.
ParallaxLayer Plane(float factor, glm::vec2 spacing = {0, 0}, glm::vec2 drift = {0, 0}) {
    ParallaxLayer layer;
    layer.sprite = engine::Sprite("sprites/backdrops/level1_debris.svg");
    layer.factor = factor;
    layer.spacing = spacing;
    layer.drift = drift;
    return layer;
}

// `value` folded into [-step/2, step/2).
float Folded(float value, float step) {
    // The result is the distance to the nearest multiple of step, so a jump by whole tiles folds
    // to 0: with a step of 5, 5.1 becomes 0.1 and 2.5 becomes -2.5. The step must not be zero.
    return value - step * std::floor(value / step + 0.5f);
}

class ParallaxBackdropTest : public ::testing::Test {
protected:
    ParallaxBackdrop* Make(std::vector<ParallaxLayer> layers) {
        auto* backdrop = tw->CreateGameObject("Backdrop")->AddComponent<ParallaxBackdrop>();
        backdrop->layers = std::move(layers);
        return backdrop;
    }
    // The on-screen position (relative to the eye) of the first tile of plane 0.
    static glm::vec2 OnScreen(const ParallaxBackdrop& backdrop, glm::vec2 eye) {
        // Follow must have placed the tiles first, since front() needs at least one.
        const glm::vec3 at = backdrop.TilesOf(0).front()->transform().position();
        return glm::vec2(at) - eye;
    }

    engine::test::TestWorld tw;
};

TEST_F(ParallaxBackdropTest, PlanesSlideOnScreenByTheirFactorOfTheCameraTravelPlusTheirDrift) {
    struct Case {
        float factor;
        glm::vec2 travel;
        glm::vec2 drift;
        float seconds;
    };
    const Case cases[] = {
        {0.1f, {0, 0.3f}, {0, 0}, 0},     {0.5f, {0, 0.4f}, {0, 0}, 0},
        {1.3f, {0.2f, 0.25f}, {0, 0}, 0}, {0.0f, {0, 0.5f}, {0, 0}, 0},
        {0.2f, {0, 0}, {0, -0.6f}, 0.5f}, {1.5f, {0, 0.1f}, {0.1f, 0}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor);
        ParallaxBackdrop* backdrop = Make({Plane(c.factor, {2, 3}, c.drift)});
        const glm::vec2 step = backdrop->layers[0].pitch();
        const glm::vec2 eye{0.7f, 1234.5f};
        const glm::vec2 half{4.5f, 8};
        // The times start at 10, not 0, so the result has to depend on the time between the two
        // calls.
        backdrop->Follow(eye, half, 10);
        const glm::vec2 before = OnScreen(*backdrop, eye);
        backdrop->Follow(eye + c.travel, half, 10 + c.seconds);
        const glm::vec2 after = OnScreen(*backdrop, eye + c.travel);
        const glm::vec2 expected = -c.factor * c.travel + c.drift * c.seconds;
        for (int axis = 0; axis < 2; ++axis)
            EXPECT_NEAR(Folded(after[axis] - before[axis] - expected[axis], step[axis]), 0, 1e-3f)
                << "axis " << axis;
    }
}

// The camera climbs in steps of 0.37 from -20 to 300 and sways up to 3 units sideways, so tiles
// have to be moved along both axes and for negative positions too. With no spacing the tiles
// touch, and a point on a seam counts as covered by either neighbour.
TEST_F(ParallaxBackdropTest, TouchingTilesKeepTheViewCoveredWhereverTheCameraGoes) {
    struct Case {
        float factor;
        glm::vec2 half;
    };
    const Case cases[] = {
        {0.2f, {4.5f, 8}}, {1.4f, {4.5f, 8}}, {0.5f, {7, 8}}, {0.1f, {0.3f, 0.3f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor << " half " << c.half.x);
        ParallaxBackdrop* backdrop = Make({Plane(c.factor)});
        const glm::vec2 size = backdrop->layers[0].sprite.size();
        for (float y = -20; y < 300; y += 0.37f) {
            const glm::vec2 eye{std::sin(y) * 3, y};
            backdrop->Follow(eye, c.half, y * 0.1f);
            // The view's corners, edge midpoints and centre each lie on some tile.
            for (float u : {-1.0f, 0.0f, 1.0f})
                for (float v : {-1.0f, 0.0f, 1.0f}) {
                    // Pulled just inside the view, so that rounding at the very border is not
                    // taken for a gap.
                    const glm::vec2 point = eye + c.half * glm::vec2(u, v) * 0.999f;
                    bool covered = false;
                    for (const auto& tile : backdrop->TilesOf(0)) {
                        const glm::vec2 d =
                            glm::abs(glm::vec2(tile->transform().position()) - point);
                        covered = covered || (d.x <= size.x / 2 && d.y <= size.y / 2);
                    }
                    ASSERT_TRUE(covered)
                        << "eye " << eye.x << ", " << eye.y << " point " << u << ", " << v;
                }
        }
    }
}

// Counting the sprite renderers shows that no tiles are created along the way. The copied list of
// tiles then shows that the same objects are still in use and not replaced by an equal number of
// new ones. The camera climbs almost 75 units in the 300 frames.
TEST_F(ParallaxBackdropTest, FollowingTheMainCameraMakesNoObjectsOnceTheViewIsCovered) {
    GameObject* eye = tw->CreateGameObject("Eye");
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->orthographicSize = 8;
    ParallaxBackdrop* backdrop = Make({Plane(0.2f), Plane(1.3f, {3, 4})});
    tw.Frame();
    auto spriteCount = [&] {
        std::vector<engine::SpriteRenderer*> sprites;
        tw->FindObjectsOfType(sprites);
        return sprites.size();
    };
    const std::size_t made = spriteCount();
    ASSERT_GT(made, 2u);
    const auto firstTiles = backdrop->TilesOf(1);
    const float startY = glm::vec2(firstTiles.front()->transform().position()).y;
    for (int i = 0; i < 300; ++i) {
        eye->transform().SetPosition({0, i * 0.25f, -10});
        tw.Frame();
    }
    EXPECT_EQ(spriteCount(), made);
    EXPECT_EQ(backdrop->TilesOf(1), firstTiles);
    EXPECT_NE(glm::vec2(firstTiles.front()->transform().position()).y, startY)
        << "the tiles follow";

    // A taller view needs more tiles, made once.
    camera->orthographicSize = 30;
    tw.Frame();
    const std::size_t grown = spriteCount();
    EXPECT_GT(grown, made);
    tw.Frames(5);
    EXPECT_EQ(spriteCount(), grown);
}

// The factors show how the planes relate to the play field, which slides at factor 1: the far and
// mid planes lag behind it, while the near one, at 1.2 to 1.5, runs ahead. All three are
// nevertheless drawn beneath the play field, through sorting orders below -1000.
TEST_F(ParallaxBackdropTest, EachLevelSceneHasAFarAMidAndANearPlaneBeneathThePlayField) {
    engine::DataStore store(tw.world(), engine::test::TestWorld::DataRoot());
    store.LoadProject();
    for (const char* level : {"Level1", "Level2", "Level3"}) {
        SCOPED_TRACE(level);
        // These roots must stay alive while the collected backdrop pointers are used.
        const auto roots = store.BuildScene(tw.world(), level);
        std::vector<const ParallaxBackdrop*> found;
        for (const auto& root : roots)
            if (const auto* backdrop = root->GetComponent<ParallaxBackdrop>())
                found.push_back(backdrop);
        ASSERT_EQ(found.size(), 1u);
        const ParallaxBackdrop& backdrop = *found.front();
        EXPECT_EQ(engine::SortingLayer::NameToID(backdrop.sortingLayerName), 0);
        ASSERT_EQ(backdrop.layers.size(), 3u);
        const float lowest[] = {0.1f, 0.4f, 1.2f};
        const float highest[] = {0.3f, 0.6f, 1.5f};
        for (std::size_t i = 0; i < 3; ++i) {
            const ParallaxLayer& layer = backdrop.layers[i];
            SCOPED_TRACE(layer.name);
            EXPECT_GE(layer.factor, lowest[i]);
            EXPECT_LE(layer.factor, highest[i]);
            EXPECT_LT(layer.sortingOrder, -1000);
            ASSERT_NE(layer.sprite.asset(), nullptr);
            EXPECT_TRUE(layer.sprite.asset()->loaded()) << layer.sprite.asset()->error();
        }
        // Far to near in drawing order.
        EXPECT_LT(backdrop.layers[0].sortingOrder, backdrop.layers[1].sortingOrder);
        EXPECT_LT(backdrop.layers[1].sortingOrder, backdrop.layers[2].sortingOrder);
    }
}

// Each level's backdrop alone, drawn by the software renderer: rich (many colours, none
// covering most of the screen) yet dark, so bullets and ships stand out over it.
TEST_F(ParallaxBackdropTest, EachLevelsBackdropIsRichButDarkerThanThePlayField) {
    engine::DataStore store(tw.world(), engine::test::TestWorld::DataRoot());
    store.LoadProject();
    // At 540 × 960 with a half height of 8, the image shows 9 × 16 units, the same half view of
    // 4.5 × 8 used with Follow above.
    engine::RenderSystem render(tw.world(), engine::SdlRenderBackend::CreateOffscreen({540, 960}));
    GameObject* eye = tw->CreateGameObject("Eye");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0, 37.5f, -10});
    eye->AddComponent<engine::Camera>()->orthographicSize = 8;
    for (const char* level : {"level1", "level2", "level3"}) {
        SCOPED_TRACE(level);
        GameObject* backdrop =
            tw->Instantiate(*store.Template(std::string("levels/") + level + "/backdrop"));
        // The frame lets the backdrop place its tiles around the camera; only then is there
        // something to draw and capture.
        tw.Frame();
        render.Render(tw.world());
        const engine::Image shot = render.CaptureFrame();
        std::unordered_map<std::uint32_t, int> colours;
        int brightest = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const std::uint8_t* p = shot.row(y) + x * 4;
                ++colours[p[0] << 16 | p[1] << 8 | p[2]];
                // A weighted brightness in whole numbers, with green counting most: white gives
                // 255 and pure red 76. The brightest pixel decides, so a single bright spot is
                // enough to fail the limit of 200.
                brightest = std::max(brightest, (p[0] * 3 + p[1] * 6 + p[2]) / 10);
            }
        int largest = 0;
        for (const auto& [colour, count] : colours)
            largest = std::max(largest, count);
        EXPECT_GE(colours.size(), 200u);
        // No colour may fill 80 percent of the image, which is 414720 of its 518400 pixels.
        EXPECT_LT(largest, shot.width() * shot.height() * 8 / 10);
        // Enemy bullets and the fighter are near white; nothing behind them comes close.
        EXPECT_LT(brightest, 200);
        // Removed so that the next level's backdrop is drawn alone.
        tw->DestroyImmediate(backdrop);
    }
}

// The offset is speed × time, reduced by whole sizes while keeping its sign: 150 s at -14 gives
// -2100, which becomes -180 for a height of 1920. After 1e5 s the distance is 1400000, where
// floats are coarser, hence the tolerance of half a unit.
TEST(ParallaxDriftTest, TheMenusStarsSlideAndWrapAfterOneOfTheirOwnSizes) {
    struct Case {
        float seconds;
        glm::vec2 speed;
        glm::vec2 expected;
    };
    const glm::vec2 size{1080, 1920};
    const Case cases[] = {
        {0, {0, -14}, {0, 0}},     {10, {0, -14}, {0, -140}},   {150, {0, -14}, {0, -180}},
        {20, {5, 30}, {100, 600}}, {1e5f, {0, -14}, {0, -320}}, {3, {-400, 0}, {-120, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s");
        const glm::vec2 offset = ParallaxDrift::Offset(c.seconds, c.speed, size);
        EXPECT_NEAR(offset.x, c.expected.x, 0.5f);
        EXPECT_NEAR(offset.y, c.expected.y, 0.5f);
    }
    // An element with no size yet stays put rather than dividing by zero.
    EXPECT_EQ(ParallaxDrift::Offset(5, {0, -14}, {0, 0}), glm::vec2(0));
}

} // namespace
} // namespace Vexa
