// Real pixels from SDL's software renderer drawing into memory (no display needed): render
// targets, read-back, material effects, frame capture, and the lifetime of targets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "tests/support/ColorNear.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// Opaque blue is the sign that nothing was drawn at a pixel. Its alpha must stay 1, because Near
// compares alpha as well.
const Color kBackground{0.0f, 0.0f, 1.0f, 1.0f};

// Alpha too: targets are read back with their transparency.
::testing::AssertionResult Near(const Color& actual, const Color& expected,
                                float tolerance = 0.04f) {
    // On a 0 to 1 scale, 0.04 is about ten steps of an 8-bit channel, which leaves room for
    // rounding in blending and read-back.
    return ColorNear(actual, expected, tolerance, /*withAlpha=*/true);
}

// A 100 × 100 target watched by a camera two units high: one world unit is 50 pixels, the
// world origin is the target's centre.
class RenderTarget : public ::testing::Test {
protected:
    RenderTarget() {
        auto backend = SdlRenderBackend::CreateOffscreen({90, 160});
        // The raw pointer has to be taken before the backend is moved into the render system,
        // since the unique_ptr is empty afterwards.
        sdl_ = backend.get();
        system_ = static_cast<RenderSystem*>(
            tw->AddSystem(std::make_unique<RenderSystem>(tw.world(), std::move(backend))));
        target_ = RenderTexture::Create(100, 100);
        GameObject* object = tw->CreateGameObject("Eye");
        object->transform().SetPosition({0, 0, -10});
        camera_ = object->AddComponent<Camera>();
        // The size is half the view height: 1 gives two units over 100 pixels. World (x, y)
        // therefore lands on pixel (50 + 50x, 50 - 50y).
        camera_->orthographicSize = 1;
        camera_->backgroundColor = kBackground;
        camera_->targetTexture = target_;
    }

    // The name serves both as the object's name and as the stem of the SVG file. The reference
    // dies with its object, so don't use it after DestroyImmediate.
    SpriteRenderer& AddSprite(const std::string& file, glm::vec2 position, int order = 0) {
        GameObject* object = tw->CreateGameObject(file);
        object->transform().SetPosition({position, 0});
        auto* sprite = object->AddComponent<SpriteRenderer>();
        sprite->sprite = Sprite("sprites/test/" + file + ".svg");
        sprite->sortingOrder = order;
        return *sprite;
    }

    // A pixel of the target; x from the left, y from the top.
    Color Pixel(int x, int y) {
        // A whole frame runs on each call, so a property changed just before is already in the
        // pixel returned. Tests that check many pixels of one picture read the image once instead.
        tw.Frame();
        return target_->ReadPixels().GetPixel(x, y);
    }

    // Declared first, so destroyed last: the target and the raw pointers below go before the world
    // they were set up in.
    TestWorld tw;
    SdlRenderBackend* sdl_ = nullptr;
    RenderSystem* system_ = nullptr;
    std::shared_ptr<RenderTexture> target_;
    Camera* camera_ = nullptr;
};

TEST_F(RenderTarget, CamerasDrawIntoTheirTargetInSortingOrder) {
    ASSERT_TRUE(sdl_->software());
    AddSprite("red_square", {0, 0});
    // Centred at pixel (75, 25), this overlaps the red square's upper right. Pixel (62, 38), world
    // (0.24, 0.24), lies in both, so its colour shows which was drawn last.
    AddSprite("white_square", {0.5f, 0.5f}, 1);
    tw.Frame();
    const Image image = target_->ReadPixels();
    ASSERT_EQ(image.width(), 100);
    ASSERT_EQ(image.height(), 100);
    EXPECT_TRUE(Near(image.GetPixel(5, 5), kBackground));
    EXPECT_TRUE(Near(image.GetPixel(38, 62), Color::red));
    EXPECT_TRUE(Near(image.GetPixel(62, 38), Color::white)) << "the higher order covers";
    EXPECT_TRUE(Near(image.GetPixel(95, 95), kBackground));

    const auto file = tw.persistentFolder() / "target.png";
    std::string error;
    ASSERT_TRUE(target_->SavePng(file, &error)) << error;
    const auto loaded = Image::Load(file, &error);
    ASSERT_TRUE(loaded) << error;
    // PNG is lossless, so the reloaded image must match exactly, with no tolerance.
    EXPECT_EQ(*loaded, image);
}

TEST_F(RenderTarget, MaterialValuesChangeWhatIsDrawn) {
    struct Case {
        const char* sprite;
        const char* property;
        float value;
        glm::ivec2 pixel;
        Color expected;
    };
    const Color red = Color::red;
    // Half Flashing mixes red halfway to white, giving (1, 0.5, 0.5). Half opacity mixes it with
    // the blue background, giving (0.5, 0, 0.5) with alpha still 1. A percentage of 0.5 keeps the
    // left half: x = 35 stays red while x = 65 shows background. An unknown property changes
    // nothing.
    const std::vector<Case> cases{
        {"red_square", nullptr, 0, {50, 50}, red},
        {"red_square", "Flashing", 1, {50, 50}, Color::white},
        {"red_square", "Flashing", 0.5f, {50, 50}, {1.0f, 0.5f, 0.5f, 1.0f}},
        {"red_square", "_Desaturate", 1, {50, 50}, {0.3f, 0.3f, 0.3f, 1.0f}},
        {"red_square", "opacity", 0.5f, {50, 50}, {0.5f, 0.0f, 0.5f, 1.0f}},
        {"red_square", "percentage", 0.5f, {35, 50}, red},
        {"red_square", "percentage", 0.5f, {65, 50}, kBackground},
        {"red_square", "unknownValue", 1, {50, 50}, red},
        {"white_square", "EnableBuffOverrideColor", 1, {50, 50}, Color::green},
    };
    for (const Case& c : cases) {
        SpriteRenderer& s = AddSprite(c.sprite, {0, 0});
        // Set in every case, so the cases that stay red also prove that the override colour has no
        // effect until EnableBuffOverrideColor is set.
        s.material().SetColor("BuffOverrideColor", Color::green);
        if (c.property)
            s.material().SetFloat(c.property, c.value);
        EXPECT_TRUE(Near(Pixel(c.pixel.x, c.pixel.y), c.expected))
            << c.sprite << " " << (c.property ? c.property : "(none)") << " = " << c.value;
        // Each sprite sits at the origin, so one left behind would show through the next. The
        // half-opacity case would then blend red over red instead of red over blue.
        tw->DestroyImmediate(&s.gameObject());
    }
}

TEST_F(RenderTarget, FlippedAndSlicedSpritesKeepTheirShape) {
    // The tall bar is half a unit wide and two high; drawn sliced it is stretched to 1 × 0.5.
    SpriteRenderer& bar = AddSprite("tall_bar", {0, 0});
    // Row 10 is 0.8 units above the centre, inside a bar reaching one unit up. Column 25 is 0.5
    // units to the left, outside its quarter-unit half width.
    EXPECT_TRUE(Near(Pixel(50, 10), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(Pixel(25, 50), kBackground));
    bar.drawMode = SpriteDrawMode::Sliced;
    bar.size = {1.0f, 0.5f};
    // At 1 × 0.5 the results swap: 0.4 units left is now inside the half width of 0.5, and 0.8
    // units up is beyond the half height of 0.25.
    EXPECT_TRUE(Near(Pixel(30, 50), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(Pixel(50, 10), kBackground));
    bar.drawMode = SpriteDrawMode::Simple;
    // Moved right of the origin with its pivot at the left edge, then mirrored about it.
    bar.sprite.pivot = {0.0f, 0.5f};
    EXPECT_TRUE(Near(Pixel(60, 50), {1, 1, 0, 1}));
    // The bar covered columns 50 to 75 with its pivot on the left edge. Mirrored about that pivot
    // it covers 25 to 50, so the colour moves from column 60 to column 40.
    bar.flipX = true;
    EXPECT_TRUE(Near(Pixel(60, 50), kBackground));
    EXPECT_TRUE(Near(Pixel(40, 50), {1, 1, 0, 1}));
}

TEST_F(RenderTarget, LinesAndTextDraw) {
    auto* line = tw->CreateGameObject("Line")->AddComponent<LineRenderer>();
    line->SetPositions(std::vector<glm::vec3>{{-1, -0.5f, 0}, {1, -0.5f, 0}});
    // World y -0.5 is row 75, and a width of 0.2 is 10 pixels, so the line fills rows 70 to 80 and
    // leaves row 60 clear.
    line->startWidth = line->endWidth = 0.2f;
    line->startColor = line->endColor = Color::green;
    EXPECT_TRUE(Near(Pixel(50, 75), Color::green));
    EXPECT_TRUE(Near(Pixel(50, 60), kBackground));

    auto* text = tw->CreateGameObject("Caption")->AddComponent<WorldText>();
    text->text = "HHHH";
    text->fontSize = 60;
    text->transform().SetPosition({0, 0.4f, 0});
    tw.Frame();
    const Image image = target_->ReadPixels();
    // Counts bright pixels rather than matching glyph shapes. Asking for both red and green above
    // 0.9 rules out the blue background and the green line, and only the upper half is scanned.
    int lit = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            if (image.GetPixel(x, y).r > 0.9f && image.GetPixel(x, y).g > 0.9f)
                ++lit;
    EXPECT_GT(lit, 50) << "white glyphs above the line";
}

TEST_F(RenderTarget, TheScreenFrameCanBeCapturedAfterItWasPresented) {
    // Without a target texture the camera draws to the 90 × 160 screen, which is what CaptureFrame
    // returns.
    camera_->targetTexture.reset();
    camera_->backgroundColor = Color::green;
    AddSprite("red_square", {0, 0});
    tw.Frame();
    const Image frame = system_->CaptureFrame();
    ASSERT_EQ(frame.width(), 90);
    ASSERT_EQ(frame.height(), 160);
    EXPECT_TRUE(Near(frame.GetPixel(2, 2), Color::green));
    // One unit is 80 pixels on a 160-pixel screen two units high.
    EXPECT_TRUE(Near(frame.GetPixel(45, 80), Color::red));
    // Row 20 is 60 pixels, or 0.75 units, above the centre and so clear of the square.
    EXPECT_TRUE(Near(frame.GetPixel(45, 20), Color::green));
}

// Each frame starts black wherever no camera clears it, whatever the last frame showed there.
TEST_F(RenderTarget, TheScreenIsBlackWhereNoCameraClearsIt) {
    camera_->targetTexture.reset();
    camera_->backgroundColor = Color::green;
    tw.Frame(); // the whole screen green first
    struct Case {
        Rect rect;
        CameraClearFlags clear;
        Color left, right;
    };
    // The rects are fractions of the screen, so a half-width one ends at column 45, between the
    // sampled columns 10 and 80. Order matters: each case follows a frame that left green where it
    // expects black, so stale pixels would be noticed.
    const Case cases[] = {
        {{0, 0, 1, 1}, CameraClearFlags::SolidColor, Color::green, Color::green},
        {{0, 0, 0.5f, 1}, CameraClearFlags::SolidColor, Color::green, Color::black},
        {{0.5f, 0, 0.5f, 1}, CameraClearFlags::SolidColor, Color::black, Color::green},
        {{0, 0, 1, 1}, CameraClearFlags::Nothing, Color::black, Color::black},
    };
    for (const Case& c : cases) {
        camera_->rect = c.rect;
        camera_->clearFlags = c.clear;
        tw.Frame();
        const Image frame = system_->CaptureFrame();
        EXPECT_TRUE(Near(frame.GetPixel(10, 80), c.left)) << c.rect.x << " " << c.rect.width;
        EXPECT_TRUE(Near(frame.GetPixel(80, 80), c.right)) << c.rect.x << " " << c.rect.width;
    }
}

TEST_F(RenderTarget, ATargetLivesAsLongAsItsLastHolder) {
    tw.Frame();
    EXPECT_EQ(sdl_->liveTargetCount(), 1u);
    // A weak pointer sees the target expire without keeping it alive.
    std::weak_ptr<RenderTexture> watch = target_;
    Material holder;
    holder.SetTexture("_Shot", target_);
    // The fixture and the camera both share the target, so both must let go before the material is
    // the last holder.
    target_.reset();
    camera_->targetTexture.reset();
    EXPECT_FALSE(watch.expired()) << "the material still holds it";
    // Dropping the last share frees the target at once: the backend's count falls to zero without
    // another frame.
    holder.SetTexture("_Shot", nullptr);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(sdl_->liveTargetCount(), 0u);
}

// Uses no fixture, so there is no world, camera or backend here. Blank depends on the format: the
// default one reads back transparent, while RGB24 has no alpha and reads back opaque black.
TEST(RenderTextureReadBack, WithoutDrawingATargetReadsBlank) {
    const auto plain = RenderTexture::Create(32, 16);
    const Image a = plain->ReadPixels();
    EXPECT_EQ(a.width(), 32);
    EXPECT_EQ(a.height(), 16);
    EXPECT_EQ(a.GetPixel(3, 3), Color::clear);
    const auto opaque = RenderTexture::Create(8, 8, 24, RenderTextureFormat::RGB24);
    EXPECT_EQ(opaque->ReadPixels().GetPixel(1, 1), Color::black);
}

} // namespace

} // namespace engine::test
