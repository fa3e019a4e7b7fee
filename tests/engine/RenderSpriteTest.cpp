// Sprites from SVG files: sizes, rasterisation, the placeholder a broken file draws as, and
// render components read from JSON.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// Checks sprites at three levels: sizes and pixels taken straight from an asset, unreadable files
// drawn through both backends, and render components built from JSON templates. The two fixtures
// first write real files into the test world's folder, because sprites and the data store read
// from disk. Template checks follow the whole path from JSON text through DataStore to the fields
// of an instantiated object. A sprite that cannot be loaded still has a size and placeholder
// pixels and logs an error, while a bad JSON value throws a DataError that names the file and the
// field.
void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Magenta, black or a filtered mix of the two, or the white of the X.
bool IsPlaceholderColour(const Color& c) {
    // Magenta and black both have equal red and blue and no green, and so does a blend such as
    // (0.5, 0, 0.5), so one condition covers the checks and their filtered edges. Plain red fails,
    // because red and blue differ by 1.
    const bool checker = std::abs(c.r - c.b) < 0.15f && c.g < 0.15f;
    const bool white = c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
    return (checker || white) && c.a > 0.9f;
}

TEST(RenderSprite, SizeComesFromTheFileAndPixelsPerUnit) {
    const Sprite square("sprites/test/red_square.svg");
    EXPECT_TRUE(square.asset()->loaded());
    EXPECT_EQ(square.pixelSize(), glm::vec2(100, 100));
    // 100 pixels at the default density of 100 per unit give 1 unit.
    EXPECT_EQ(square.size(), glm::vec2(1, 1));
    // Only a viewBox: its size counts as pixels.
    const Sprite bar("sprites/test/tall_bar.svg", 50);
    // 1 × 4 units at 50 pixels per unit correspond to a viewBox of 50 × 200.
    EXPECT_EQ(bar.size(), glm::vec2(1, 4));
    EXPECT_EQ(Sprite("sprites/test/red_square.svg").asset(), square.asset()) << "parsed once";

    // The raster takes the size that is asked for, even when its proportions differ from those of
    // the file.
    const Image image = square.asset()->Rasterize(20, 10);
    EXPECT_EQ(image.width(), 20);
    EXPECT_EQ(image.height(), 10);
    EXPECT_EQ(image.GetPixel(10, 5), Color::red);
}

TEST(RenderSprite, RasterSizesSnapToQuarterOctaves) {
    const Sprite square("sprites/test/red_square.svg");
    const SpriteAsset& asset = *square.asset();
    struct Case {
        float scale;
        int side;
    };
    // The scale is rounded up to the next power of 2 in steps of a quarter. 0.6 lies between
    // 2^-0.75 = 0.59 and 2^-0.5 = 0.707, so 100 pixels become 71; 0.45 goes up to 0.5 and gives
    // 50. Rounding up means that a raster is shrunk and not stretched when drawn. The side stops
    // at 4096, and a scale of 0 falls back to the natural size.
    for (const Case c : {Case{1.0f, 100},
                         {0.5f, 50},
                         {0.45f, 50},
                         {0.6f, 71},
                         {2.0f, 200},
                         {1000.0f, 4096},
                         {0.0f, 100}}) {
        EXPECT_EQ(SpriteRasterSize(asset, c.scale), glm::ivec2(c.side)) << "scale " << c.scale;
    }
}

class BrokenSprites : public ::testing::Test {
protected:
    BrokenSprites() {
        // The tag is never closed, so the file exists but does not parse. Missing() names a file
        // that is not written at all; both causes must lead to the same result.
        WriteFile(tw.persistentFolder() / "bad.svg", "<svg xmlns='http://www.w3.org/2000/svg'");
    }
    std::string Bad() const { return (tw.persistentFolder() / "bad.svg").string(); }
    std::string Missing() const { return (tw.persistentFolder() / "missing.svg").string(); }
    TestWorld tw;
};

TEST_F(BrokenSprites, AreReportedByFileAndDrawAsAPlaceholder) {
    for (const std::string& file : {Bad(), Missing()}) {
        const Sprite sprite(file);
        const SpriteAsset* asset = sprite.asset();
        // A failed load still gives an asset, so code that draws a sprite with a path does not
        // need a separate branch for broken files.
        ASSERT_NE(asset, nullptr);
        EXPECT_FALSE(asset->loaded());
        EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "Cannot load sprite '" + file + "'"))
            << file;
        // The placeholder has a fixed size of its own, which keeps a broken sprite visible at 1 ×
        // 1 unit.
        EXPECT_EQ(sprite.pixelSize(), glm::vec2(100, 100));
        const Image image = asset->Rasterize(64, 64);
        int magenta = 0, black = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const Color c = image.GetPixel(x, y);
                ASSERT_TRUE(IsPlaceholderColour(c)) << x << "," << y;
                // The comparison adds 0 or 1. Blended pixels count for neither colour, so the two
                // sums need not reach the full 4096.
                magenta += c.g < 0.1f && c.r > 0.9f;
                black += c.r < 0.1f;
            }
        // Both colours must fill about a quarter of the 64 × 64 pixels, so an image of one colour
        // does not pass.
        EXPECT_GT(magenta, 1000);
        EXPECT_GT(black, 1000);
        // The X: both diagonals are white.
        EXPECT_EQ(image.GetPixel(0, 0), Color::white);
        EXPECT_EQ(image.GetPixel(63, 0), Color::white);
        // On the second diagonal x + y is 63, and 32 + 31 lies on it near the centre.
        EXPECT_EQ(image.GetPixel(32, 31), Color::white);
    }
}

TEST_F(BrokenSprites, StillDrawInBothBackends) {
    GameObject* eye = tw->CreateGameObject("Eye");
    eye->transform().SetPosition({0, 0, -10});
    // The view is 2 units high, so 160 pixels give 80 to the unit, and the placeholder of 1 unit
    // covers x from 5 to 84 and y from 40 to 119.
    eye->AddComponent<Camera>()->orthographicSize = 1;
    auto* sprite = tw->CreateGameObject("Broken")->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite(Bad());

    {
        auto backend = std::make_unique<NullRenderBackend>();
        NullRenderBackend* null = backend.get();
        // This system is not added to the world but driven by hand, so each block can draw the
        // same scene with its own backend and drop it at the closing brace.
        RenderSystem system(tw.world(), std::move(backend));
        system.Render(tw.world());
        const auto records = null->RecordsOf("Broken");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_TRUE(records[0]->placeholder);
        EXPECT_EQ(records[0]->sprite, Bad());
    }
    {
        RenderSystem system(tw.world(), SdlRenderBackend::CreateOffscreen({90, 160}));
        system.Render(tw.world());
        // No world frame runs here, so the end of the frame has to be signalled by hand before the
        // capture.
        system.EndOfFrame(tw.world());
        // The sprite covers the middle 80 × 80 pixels of the frame.
        const Image frame = system.CaptureFrame();
        int placeholder = 0;
        // Looks at 70 × 70 pixels, 5 inside each side of the sprite, so blending with the
        // background at its border does not matter.
        for (int y = 45; y < 115; ++y)
            for (int x = 10; x < 80; ++x)
                placeholder += IsPlaceholderColour(frame.GetPixel(x, y));
        // At least nine in ten, more than 4410 of 4900, which leaves room for filtered pixels that
        // fit neither colour test.
        EXPECT_GT(placeholder, 70 * 70 * 9 / 10);
    }
}

// Every render component's fields come from data; bad values are load errors.
class RenderData : public ::testing::Test {
protected:
    RenderData() {
        // The counter outlives the fixture, so tests in one process get data0, data1 and so on. No
        // test then finds files or sprite paths left by another.
        static int counter = 0;
        root_ = tw.persistentFolder() / ("data" + std::to_string(counter++));
        Write("project/layers.json", R"({"layers": {"0": "Default", "8": "Player"}})");
        Write("project/tags.json", R"({"tags": ["Player"]})");
        Write("project/scenes.json", R"({"scenes": {}})");
        // copy_file does not create folders and throws when the target exists, so the folder has
        // to be made first and the root has to be new.
        std::filesystem::create_directories(root_ / "sprites");
        std::filesystem::copy_file(TestWorld::DataRoot() / "sprites/test/red_square.svg",
                                   root_ / "sprites/red.svg");
        store_ = std::make_unique<DataStore>(tw.world(), root_);
        // The layers, tags and scenes have to be on disk before this call, which is why the
        // constructor writes them first.
        store_->LoadProject();
    }
    void Write(const std::string& file, std::string_view text) { WriteFile(root_ / file, text); }

    TestWorld tw;
    std::filesystem::path root_;
    // Declared after the world, so the store that was built on it is destroyed first.
    std::unique_ptr<DataStore> store_;
};

TEST_F(RenderData, EveryComponentLoadsItsFields) {
    // Uses the short forms next to the full ones: a colour as three numbers or as a hex string, a
    // range as one number or a pair, a curve or gradient as a single value, and a texture as a
    // path or a size.
    Write("templates/showcase.json", R"({"name": "Showcase", "components": [
      {"type": "SpriteRenderer", "sprite": {"path": "sprites/red.svg", "pixelsPerUnit": 50,
         "pivot": [0, 1], "border": [1, 2, 3, 4]},
       "sortingLayerName": "Enemies", "sortingOrder": 3, "color": [1, 0.5, 0], "flipX": true,
       "drawMode": "Sliced", "size": [2, 1], "enabled": false,
       "material": {"effect": "Sprites/Flash", "floats": {"Flashing": 0.25},
                    "colors": {"BuffOverrideColor": "#ff0000"},
                    "vectors": {"boundUV": [0, 0, 1, 1]},
                    "vectorArrays": {"srcRects": [[0, 0, 1, 1], [0, 0, 0.5, 0.5]]},
                    "textures": {"_NewMask": "sprites/red.svg", "_Shot": {"width": 8, "height": 4}},
                    "keywords": ["OUTLINE_ON"]}},
      {"type": "Camera", "orthographicSize": 8, "depth": 2, "cullingMask": 256,
       "backgroundColor": [0, 0, 0], "clearFlags": "Depth", "rect": [0, 0, 0.5, 1],
       "targetTexture": {"width": 64, "height": 32, "depth": 24, "format": "RGB24"}}],
     "children": [{"name": "Fx", "components": [
      {"type": "ParticleSystem", "startLifetime": [1, 2], "startSize": 0.5, "looping": false,
       "bursts": [{"time": 0.5, "count": 3, "cycles": 2}], "rateOverTime": 0,
       "shape": {"type": "Circle", "radius": 0.5}, "sizeOverLifetime": [[0, 1], [1, 0]],
       "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]},
                             {"time": 1, "color": [1, 1, 1, 0]}],
       "simulationSpace": "World", "stopAction": "Destroy", "startSpeedMultiplier": 2},
      {"type": "TrailRenderer", "time": 0.5, "widthCurve": 0.2, "colorGradient": [1, 0, 0]},
      {"type": "LineRenderer", "positions": [[0, 0], [1, 1, 2]], "useWorldSpace": false,
       "startColor": "#00ff00"},
      {"type": "WorldText", "text": "Здравствуй 你好", "alignment": "Left", "fontSize": 20}]}]})");

    // The checks run on an instance and not on the template, so a field has to survive copying as
    // well as parsing.
    GameObject* root = tw->Instantiate(*store_->Template("showcase"));
    auto* s = root->GetComponent<SpriteRenderer>();
    ASSERT_NE(s, nullptr);
    // The path stays as written in the data, while the asset is found below the store's root; the
    // next check proves that by being loaded.
    EXPECT_EQ(s->sprite.path(), "sprites/red.svg");
    EXPECT_TRUE(s->sprite.asset()->loaded());
    // 100 pixels at the 50 per unit given in the data make 2 units.
    EXPECT_EQ(s->sprite.size(), glm::vec2(2, 2));
    EXPECT_EQ(s->sprite.pivot, glm::vec2(0, 1));
    EXPECT_EQ(s->sprite.border, glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(s->sortingLayerName(), "Enemies");
    EXPECT_EQ(s->sortingOrder, 3);
    EXPECT_EQ(s->color, Color(1, 0.5f, 0));
    EXPECT_TRUE(s->flipX);
    EXPECT_EQ(s->drawMode, SpriteDrawMode::Sliced);
    EXPECT_EQ(s->size, glm::vec2(2, 1));
    EXPECT_FALSE(s->enabled());
    const Material& m = s->material();
    EXPECT_EQ(m.effect, "Sprites/Flash");
    EXPECT_FLOAT_EQ(m.GetFloat("Flashing"), 0.25f);
    EXPECT_EQ(m.GetColor("BuffOverrideColor"), Color::red);
    EXPECT_EQ(m.GetVector("boundUV"), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(m.GetVectorArray("srcRects").size(), 2u);
    // Compares pointers: the same file named as a sprite and as a texture must share one asset.
    EXPECT_EQ(m.GetTexture("_NewMask"), s->sprite.asset());
    ASSERT_NE(m.GetTexture("_Shot"), nullptr);
    EXPECT_EQ(m.GetTexture("_Shot")->width(), 8);
    EXPECT_TRUE(m.IsKeywordEnabled("OUTLINE_ON"));

    auto* c = root->GetComponent<Camera>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->orthographicSize, 8);
    EXPECT_FLOAT_EQ(c->depth, 2);
    EXPECT_EQ(c->cullingMask, 256u);
    EXPECT_EQ(c->clearFlags, CameraClearFlags::Depth);
    EXPECT_EQ(c->rect, Rect(0, 0, 0.5f, 1));
    ASSERT_TRUE(c->targetTexture);
    EXPECT_EQ(c->targetTexture->width(), 64);
    EXPECT_EQ(c->targetTexture->format(), RenderTextureFormat::RGB24);
    // The rect covers half of the 64-pixel target, so the camera itself is 32 pixels wide.
    EXPECT_EQ(c->pixelWidth(), 32);

    GameObject& fx = root->transform().GetChild(0)->gameObject();
    auto* p = fx.GetComponent<ParticleSystem>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->startLifetime, FloatRange(1, 2));
    EXPECT_EQ(p->startSize, FloatRange(0.5f));
    EXPECT_FALSE(p->looping);
    ASSERT_EQ(p->bursts.size(), 1u);
    EXPECT_EQ(p->bursts[0].count, 3);
    EXPECT_EQ(p->bursts[0].cycles, 2);
    EXPECT_EQ(p->shape.type, ParticleShapeType::Circle);
    EXPECT_FLOAT_EQ(p->shape.radius, 0.5f);
    // The size runs in a straight line from 1 at time 0 to 0 at time 1, so halfway it is 0.5. In
    // the same way the alpha below is 0.75 after a quarter.
    EXPECT_FLOAT_EQ(p->sizeOverLifetime.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(p->colorOverLifetime.Evaluate(0.25f).a, 0.75f);
    EXPECT_EQ(p->simulationSpace, ParticleSimulationSpace::World);
    EXPECT_EQ(p->stopAction, ParticleStopAction::Destroy);
    EXPECT_FLOAT_EQ(p->startSpeedMultiplier, 2);
    auto* t = fx.GetComponent<TrailRenderer>();
    ASSERT_NE(t, nullptr);
    // A single number makes a curve with the same value at every time, and a single colour does
    // the same for the gradient below.
    EXPECT_FLOAT_EQ(t->widthCurve.Evaluate(0.7f), 0.2f);
    EXPECT_EQ(t->colorGradient.Evaluate(0.3f), Color::red);
    auto* l = fx.GetComponent<LineRenderer>();
    ASSERT_NE(l, nullptr);
    // The first point has only two numbers in the data, and its z becomes 0.
    EXPECT_EQ(l->positions, (std::vector<glm::vec3>{{0, 0, 0}, {1, 1, 2}}));
    EXPECT_FALSE(l->useWorldSpace);
    EXPECT_EQ(l->startColor, Color::green);
    auto* w = fx.GetComponent<WorldText>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text, "Здравствуй 你好");
    EXPECT_EQ(w->alignment, TextAlignment::Left);
}

TEST_F(RenderData, BadValuesAreLoadErrorsAndBrokenFilesAreNot) {
    struct Case {
        const char* component;
        const char* pointer;
    };
    // A value of the wrong type or an unknown word is reported at the value itself. A missing or
    // unknown key, such as a sprite without a path or a material with "shader", is reported at the
    // object that holds it, and so is a target width of 0.
    const std::vector<Case> cases{
        {R"({"type": "SpriteRenderer", "sprite": 5})", "/components/0/sprite"},
        {R"({"type": "SpriteRenderer", "sprite": {"pixelsPerUnit": 10}})", "/components/0/sprite"},
        {R"({"type": "SpriteRenderer", "sprite": {"path": "a.svg", "size": 1}})",
         "/components/0/sprite"},
        {R"({"type": "SpriteRenderer", "drawMode": "Tiled"})", "/components/0/drawMode"},
        {R"({"type": "SpriteRenderer", "material": {"floats": {"Flashing": "on"}}})",
         "/components/0/material/floats/Flashing"},
        {R"({"type": "SpriteRenderer", "material": {"shader": "x"}})", "/components/0/material"},
        {R"({"type": "Camera", "targetTexture": {"width": 0, "height": 4}})",
         "/components/0/targetTexture"},
        {R"({"type": "ParticleSystem", "startSize": [1]})", "/components/0/startSize"},
        {R"({"type": "ParticleSystem", "shape": {"type": "Star"}})", "/components/0/shape/type"},
        {R"({"type": "TrailRenderer", "colorGradient": [{"time": 0}]})",
         "/components/0/colorGradient/0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case, so the store has to read the file just written and cannot
        // answer with a template from an earlier one.
        const std::string name = "bad" + std::to_string(n++);
        Write("templates/" + name + ".json",
              std::string(R"({"components": [)") + c.component + "]}");
        // Stays in place when nothing is thrown, so the check below fails with a readable message.
        std::string error = "(no error)";
        try {
            store_->Template(name);
        } catch (const DataError& e) {
            error = e.what();
        }
        // The first case, for example, must contain "templates/bad0.json: /components/0/sprite",
        // which leads the author of the data straight to the spot.
        EXPECT_NE(error.find("templates/" + name + ".json: " + c.pointer), std::string::npos)
            << error;
    }

    // A sprite file that cannot be read is logged, not fatal: the game still starts.
    Write("templates/broken.json",
          R"({"components": [{"type": "SpriteRenderer", "sprite": "sprites/none.svg"}]})");
    // The template exists although its sprite could not be read, in contrast to the cases above,
    // which throw.
    ASSERT_NE(store_->Template("broken"), nullptr);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error,
                                  "Cannot load sprite '" + (root_ / "sprites/none.svg").string()));
}

} // namespace

} // namespace engine::test
