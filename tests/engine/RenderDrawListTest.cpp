// What the render system hands its backend each frame, seen through the null backend's
// records: which cameras draw what, in which order, with which material values.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/render/null/NullRenderBackend.h"
#include "tests/support/ColorNear.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// Builds small scenes in a test world, runs a frame and compares the draw records of the null
// backend with an expected list. The fixture keeps a raw pointer to the backend and gives its
// ownership to the render system inside the world, so a test adds cameras and renderers, calls
// Frame and reads records that describe the latest frame alone. Drawn and PassOrder reduce the
// records to names, so one comparison covers both what was drawn and in which order. Overlay
// passes defined here add screen-space draws after the cameras, and the factory tests at the end
// build the system from a config instead.
constexpr const char* kSquare = "sprites/test/red_square.svg";

class RenderDrawList : public ::testing::Test {
protected:
    RenderDrawList() {
        // The layer names are static state shared by the whole process, so they are set again here
        // in case an earlier test replaced them.
        SortingLayer::SetNames(SortingLayer::DefaultNames());
        auto backend = std::make_unique<NullRenderBackend>();
        // Taken before the move below, which leaves the unique_ptr empty. The render system owns
        // the backend from then on, so the pointer is good for as long as the world keeps that
        // system.
        null_ = backend.get();
        system_ = static_cast<RenderSystem*>(
            tw->AddSystem(std::make_unique<RenderSystem>(tw.world(), std::move(backend))));
    }

    Camera& AddCamera(const std::string& name, float depth = 0, std::uint32_t mask = 0xFFFFFFFFu) {
        GameObject* object = tw->CreateGameObject(name);
        // Ten units in front of the z = 0 plane where most sprites are placed. A larger z is
        // therefore farther from the camera, which the depth sorting test depends on.
        object->transform().SetPosition({0, 0, -10});
        auto* camera = object->AddComponent<Camera>();
        camera->depth = depth;
        camera->cullingMask = mask;
        return *camera;
    }

    SpriteRenderer& AddSprite(const std::string& name, glm::vec3 position = {0, 0, 0},
                              const std::string& layer = "Default", int order = 0) {
        GameObject* object = tw->CreateGameObject(name);
        object->transform().SetPosition(position);
        auto* sprite = object->AddComponent<SpriteRenderer>();
        sprite->sprite = Sprite(kSquare);
        sprite->SetSortingLayerName(layer);
        sprite->sortingOrder = order;
        return *sprite;
    }

    // Object names drawn by the pass whose camera has this name, in draw order.
    std::vector<std::string> Drawn(const std::string& camera) const {
        std::vector<std::string> names;
        // Overlay draws carry an empty camera name, so they do not show up when a test asks for a
        // named camera.
        for (const DrawRecord& r : null_->records())
            if (r.camera == camera)
                names.push_back(r.object);
        return names;
    }

    std::vector<std::string> PassOrder() const {
        std::vector<std::string> cameras;
        // No pass has a negative number, so -1 makes the first record start a new entry. A camera
        // is listed when its pass number first appears, which means that a camera that drew
        // nothing is missing from the result.
        int last = -1;
        for (const DrawRecord& r : null_->records())
            if (r.pass != last) {
                cameras.push_back(r.camera);
                last = r.pass;
            }
        return cameras;
    }

    TestWorld tw;
    NullRenderBackend* null_ = nullptr;
    RenderSystem* system_ = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(RenderDrawList, SortsBySortingLayerThenOrderThenDepthThenCreation) {
    AddCamera("Main");
    // Created out of draw order on purpose.
    AddSprite("ui", {0, 0, 0}, "UI");
    // The three enemies share a layer. enemyFar at z = 5 is 15 units from the camera and enemyNear
    // at z = -1 is 9, so the far one is drawn first. enemyRaised is the farthest at 20 units, but
    // its order of 2 outranks depth and puts it last.
    AddSprite("enemyNear", {0, 0, -1}, "Enemies");
    // The order applies only inside a layer: with 5 this still comes before the enemies, and
    // bulletBehind with -3 still comes after them.
    AddSprite("background", {0, 0, 0}, "Background", 5);
    AddSprite("first", {0, 0, 0});
    AddSprite("enemyRaised", {0, 0, 10}, "Enemies", 2);
    AddSprite("enemyFar", {0, 0, 5}, "Enemies");
    AddSprite("second", {0, 0, 0});
    AddSprite("bulletBehind", {0, 0, 0}, "Bullets", -3);

    tw.Frame();

    // "first" and "second" agree in layer, order and depth, so their creation order decides.
    // Without that rule equal sprites could swap places between frames.
    EXPECT_EQ(Drawn("Main"), (Names{"first", "second", "background", "enemyFar", "enemyNear",
                                    "enemyRaised", "bulletBehind", "ui"}));
}

TEST_F(RenderDrawList, SortingLayerNamesResolveThroughTheTable) {
    AddCamera("Main");
    SpriteRenderer& a = AddSprite("a", {0, 0, 0}, "Effects");
    SpriteRenderer& b = AddSprite("b", {0, 0, 0}, "Player");
    // An unknown name falls back to layer 0 with a warning. Its order of 100 does not move it
    // behind the others, because the layer is compared first.
    SpriteRenderer& unknown = AddSprite("unknown", {0, 0, 0}, "NoSuchLayer", 100);
    // The id is the position of the name in the table, so it holds only for the table that is set
    // at the moment.
    EXPECT_EQ(a.sortingLayerID(), 5);
    EXPECT_EQ(b.sortingLayerID(), 3);
    EXPECT_EQ(unknown.sortingLayerID(), 0);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "Unknown sorting layer 'NoSuchLayer'"));

    // A project that reorders its layers reorders the drawing without touching the renderers.
    SortingLayer::SetNames({"Default", "Effects", "Player"});
    tw.Frame();
    // The renderers keep their layer by name: Effects was 5 and is now 1, and Player goes from 3
    // to 2. So a now comes before b, where the default table would have put b first.
    EXPECT_EQ(a.sortingLayerID(), 1);
    EXPECT_EQ(Drawn("Main"), (Names{"unknown", "a", "b"}));
    // Puts the shared table back for tests outside this fixture, which do not run its constructor.
    SortingLayer::SetNames(SortingLayer::DefaultNames());
}

TEST_F(RenderDrawList, EachCameraDrawsTheLayersInItsMaskInDepthOrder) {
    tw->settings().SetLayerName(8, "Player");
    // A mask has one bit for each object layer: 1 << 8 takes layer 8 alone, 1 << 0 takes the
    // default layer 0, and the zero mask of "Nothing" takes none.
    AddCamera("Players", 1, 1u << 8);
    AddCamera("Everything", -1);
    AddCamera("Scenery", 0, 1u << 0);
    AddCamera("Nothing", 2, 0);
    AddSprite("rock");
    // This is the object's layer, which camera masks test. It has nothing to do with the sorting
    // layer that AddSprite sets.
    AddSprite("hero").gameObject().SetLayer(8);

    tw.Frame();

    // The depths -1, 0 and 1 give this order, although "Players" was added first. "Nothing" has
    // the highest depth but leaves no record; it still counts as a camera in the check of 4 below.
    EXPECT_EQ(PassOrder(), (Names{"Everything", "Scenery", "Players"}));
    EXPECT_EQ(Drawn("Everything"), (Names{"rock", "hero"}));
    EXPECT_EQ(Drawn("Scenery"), Names{"rock"});
    EXPECT_EQ(Drawn("Players"), Names{"hero"});
    EXPECT_EQ(system_->lastCameraCount(), 4u);
}

TEST_F(RenderDrawList, OnlyLiveRenderersInViewAreDrawn) {
    Camera& camera = AddCamera("Main");
    AddSprite("shown");
    SpriteRenderer& disabled = AddSprite("disabled");
    disabled.SetEnabled(false);
    SpriteRenderer& inactive = AddSprite("inactive");
    inactive.gameObject().SetActive(false);
    // The camera sees ±5 vertically and ±2.8 across; a 1-unit sprite at x = 3.2 still
    // overlaps the edge, one at x = 4 does not.
    AddSprite("edge", {3.2f, 0, 0});
    // Its left side is at 4 - 0.5 = 3.5, beyond 2.8, while the left side of "edge" is at 2.7.
    AddSprite("outside", {4.0f, 0, 0});
    SpriteRenderer& destroyed = AddSprite("destroyed");
    // The reference dangles after this call and must not be used again.
    tw->DestroyImmediate(&destroyed.gameObject());
    AddSprite("empty").sprite = Sprite();

    tw.Frame();
    EXPECT_EQ(Drawn("Main"), (Names{"shown", "edge"}));

    camera.SetEnabled(false);
    tw.Frame();
    // An enabled camera is needed for any draw. The empty list also shows that the records of the
    // previous frame do not linger.
    EXPECT_TRUE(null_->records().empty());

    // Switched off, a renderer keeps its place for coming back (pooled copies): on again, drawn.
    camera.SetEnabled(true);
    disabled.SetEnabled(true);
    inactive.gameObject().SetActive(true);
    tw.Frame();
    // The two that came back stand in creation order again, before "edge", and not at the end as
    // if they were newly added.
    EXPECT_EQ(Drawn("Main"), (Names{"shown", "disabled", "inactive", "edge"}));
    inactive.gameObject().SetActive(false);
    disabled.SetEnabled(false);
    tw.Frame();
    EXPECT_EQ(Drawn("Main"), (Names{"shown", "edge"}));

    // A copy of a sprite that has been live joins the registry on its own.
    tw->Instantiate(inactive.gameObject())->SetActive(true);
    tw.Frame();
    // The original is still inactive, so only the copy appears. It is the newest object and
    // therefore drawn last.
    EXPECT_EQ(Drawn("Main"), (Names{"shown", "edge", "inactive(Clone)"}));
}

TEST_F(RenderDrawList, MaterialValuesAndTheLookTheyGiveAreRecorded) {
    AddCamera("Main");
    SpriteRenderer& hit = AddSprite("hit");
    SpriteRenderer& plain = AddSprite("plain");
    hit.color = {0.5f, 1.0f, 1.0f, 1.0f};
    Material& m = hit.material();
    m.SetFloat("Flashing", 0.75f);
    m.SetColor("BuffOverrideColor", Color::red);
    m.SetFloat("EnableBuffOverrideColor", 1);
    m.SetFloat("_Desaturate", 0.5f);
    m.SetFloat("opacity", 0.3f);
    m.SetFloat("percentage", 0.7f);
    m.EnableKeyword("UNDERLAY_ON");
    m.SetFloat("glowPower", 3);

    tw.Frame();

    const auto hits = null_->RecordsOf("hit");
    ASSERT_EQ(hits.size(), 1u);
    const DrawRecord& r = *hits[0];
    EXPECT_EQ(r.kind, DrawKind::Sprite);
    EXPECT_EQ(r.rendererType, "SpriteRenderer");
    EXPECT_EQ(r.sprite, kSquare);
    EXPECT_FALSE(r.placeholder);
    EXPECT_EQ(r.position, glm::vec3(0, 0, 0));
    // The look is what the backend makes of the named values: Flashing arrives as flash,
    // _Desaturate as desaturate, percentage as fill and BuffOverrideColor as tint. Renaming a
    // property in the material would silently drop its effect.
    EXPECT_FLOAT_EQ(r.look.flash, 0.75f);
    EXPECT_FLOAT_EQ(r.look.desaturate, 0.5f);
    EXPECT_FLOAT_EQ(r.look.opacity, 0.3f);
    EXPECT_FLOAT_EQ(r.look.fill, 0.7f);
    EXPECT_EQ(r.look.tint, Color::red);
    // Sprite colour × tint, alpha × opacity.
    EXPECT_EQ(r.color, Color(0.5f, 0.0f, 0.0f, 0.3f));
    // Values the backend does not draw with are still there.
    EXPECT_FLOAT_EQ(r.material.GetFloat("glowPower"), 3.0f);
    EXPECT_TRUE(r.material.IsKeywordEnabled("UNDERLAY_ON"));

    // Materials are per renderer.
    const auto plains = null_->RecordsOf("plain");
    ASSERT_EQ(plains.size(), 1u);
    EXPECT_FALSE(plains[0]->material.HasProperty("Flashing"));
    // A material without any values gives the default look, and nothing set on "hit" has leaked
    // into this one.
    EXPECT_EQ(plains[0]->look, MaterialLook{});
    EXPECT_FALSE(plain.material().HasProperty("Flashing"));
}

TEST_F(RenderDrawList, RecordsFollowTheLatestFrame) {
    AddCamera("Main");
    SpriteRenderer& s = AddSprite("mover");
    s.material().SetFloat("Flashing", 1);
    tw.Frame();
    s.transform().SetPosition({1, 2, 0});
    s.material().SetFloat("Flashing", 0);
    tw.Frame();
    // One record and not two, since a frame replaces the list instead of adding to it.
    ASSERT_EQ(null_->records().size(), 1u);
    EXPECT_EQ(null_->records()[0].position, glm::vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(null_->records()[0].look.flash, 0.0f);
    EXPECT_EQ(null_->presentCount(), 2);
}

// Screen-space sprites: a plain one, and one whose fill leaves nothing.
class SpritePass final : public IOverlayPass {
public:
    // A fill of 0 leaves nothing to draw, so the second of the three calls below must not produce
    // a record.
    SpritePass() { empty_.SetFloat("percentage", 0); }
    void DrawOverlay(RenderContext& context) override {
        context.DrawSprite(sprite_, {10, 10, 40, 40}, Color::white);
        context.DrawSprite(sprite_, {60, 10, 40, 40}, Color::white, &empty_);
        context.DrawSprite(sprite_, {110, 10, 40, 40}, Color::white, nullptr, /*sliced=*/true);
    }

private:
    Sprite sprite_{kSquare};
    Material empty_;
};

TEST_F(RenderDrawList, TheSameDrawsAreRecordedWithOrWithoutTheirGeometry) {
    AddCamera("Main");
    AddSprite("plain");
    AddSprite("unfilled").material().SetFloat("percentage", 0);
    AddSprite("halfFilled").material().SetFloat("percentage", 0.5f);
    // The red square has 100 pixels to the unit, so 20-pixel borders are 0.2 units each.
    // slicedTight is 0.05 wide, less than its two borders together, and must still draw.
    // slicedFlat has no width and must not.
    for (const auto& [name, size] : {std::pair{"slicedFlat", glm::vec2(0, 1)},
                                     std::pair{"slicedTight", glm::vec2(0.05f, 0.05f)}}) {
        SpriteRenderer& sliced = AddSprite(name);
        sliced.sprite.border = {20, 20, 20, 20};
        sliced.drawMode = SpriteDrawMode::Sliced;
        sliced.size = size;
    }
    struct LineCase {
        const char* name;
        std::vector<glm::vec3> points;
        bool loop;
    };
    // "dot" has three points but no length, so it draws nothing, just like "bare" without points.
    // "ring" repeats its first point at the end although it also loops, and that must not stop it
    // from drawing.
    for (const LineCase& c : {LineCase{"line", {{0, 0, 0}, {1, 0, 0}}, false},
                              LineCase{"dot", {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, false},
                              LineCase{"ring", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, true},
                              LineCase{"bare", {}, false}}) {
        auto* line = tw->CreateGameObject(c.name)->AddComponent<LineRenderer>();
        line->SetPositions(c.points);
        line->loop = c.loop;
    }
    for (const auto& [name, size] : {std::pair{"sparks", 0.2f}, std::pair{"ghosts", 0.0f}}) {
        auto* fx = tw->CreateGameObject(name)->AddComponent<ParticleSystem>();
        // No automatic emission and no speed: the three particles come from Emit alone and stay
        // where they are, so positions from two different frames can be compared.
        fx->rateOverTime = 0;
        fx->startSpeed = 0;
        fx->startSize = size;
        fx->Emit(3);
    }
    tw->CreateGameObject("label")->AddComponent<WorldText>()->text = "Hi";
    // The system refers to this local object after it is added, so it has to be removed again
    // before the function returns.
    SpritePass pass;
    system_->AddOverlayPass(pass);

    struct Seen {
        std::string object;
        DrawKind kind;
        glm::vec3 position;
        bool operator==(const Seen&) const = default;
    };
    const auto frame = [&] {
        tw.Frame();
        // Copied out of the backend, because the next frame replaces its records and both lists
        // are needed for the comparison.
        std::vector<Seen> seen;
        for (const DrawRecord& r : null_->records())
            seen.push_back({r.object, r.kind, r.position});
        return seen;
    };
    const std::vector<Seen> without = frame();
    for (const DrawRecord& r : null_->records()) {
        EXPECT_EQ(r.vertexCount, 0u) << r.object << ": no geometry was asked for";
    }
    // From here on the backend builds the geometry as well. Which draws are recorded must not
    // change, so a renderer has to know that it draws nothing without building its vertices first.
    null_->SetRecordingGeometry(true);
    const std::vector<Seen> with = frame();
    EXPECT_TRUE(without == with);
    for (const DrawRecord& r : null_->records()) {
        // Text is left out of the vertex check.
        if (r.kind != DrawKind::Text) {
            EXPECT_GT(r.vertexCount, 0u) << r.object << " drew nothing";
        }
    }
    Names objects;
    for (const Seen& s : with)
        objects.push_back(s.object);
    // Missing are "unfilled", "slicedFlat", "dot", "bare" and "ghosts", which have nothing to
    // show. Three sparks make one record. The two empty names at the end are the first and third
    // sprite of the overlay pass, which belong to no object.
    EXPECT_EQ(objects, (Names{"plain", "halfFilled", "slicedTight", "line", "ring", "sparks",
                              "label", "", ""}));
    system_->RemoveOverlayPass(pass);
}

class RecordingPass final : public IOverlayPass {
public:
    explicit RecordingPass(std::string label) : label_(std::move(label)) {}
    void DrawOverlay(RenderContext& context) override {
        const glm::ivec2 size = context.view().targetSize;
        context.DrawRect({0, 0, static_cast<float>(size.x), 10}, Color::black);
        context.DrawText(label_, {static_cast<float>(size.x) / 2, 20}, 16, Color::white);
    }

private:
    std::string label_;
};

TEST_F(RenderDrawList, OverlayPassesDrawAfterTheCamerasInTheirOrder) {
    AddCamera("Main");
    AddSprite("ship");
    RecordingPass late("late"), early("early"), removed("removed");
    // Added first but with the higher order, so the expected result can only come from sorting by
    // that number and not from the order of adding.
    system_->AddOverlayPass(late, 5);
    system_->AddOverlayPass(early, -1);
    system_->AddOverlayPass(removed, 0);
    system_->RemoveOverlayPass(removed);

    tw.Frame();

    const auto records = null_->records();
    // One sprite plus two passes with a rect and a text each make 5. The removed pass would have
    // made it 7.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].object, "ship");
    std::vector<std::string> overlay;
    for (std::size_t i = 1; i < records.size(); ++i) {
        EXPECT_EQ(records[i].camera, "");
        overlay.push_back(records[i].kind == DrawKind::Text ? records[i].text : "rect");
    }
    EXPECT_EQ(overlay, (Names{"rect", "early", "rect", "late"}));
    system_->RemoveOverlayPass(late);
    system_->RemoveOverlayPass(early);
}

TEST_F(RenderDrawList, TargetCamerasDrawIntoTheirTextureAndRenderOnDemand) {
    Camera& offscreen = AddCamera("Offscreen");
    offscreen.targetTexture = RenderTexture::Create(64, 64);
    // Disabled, so a normal frame skips this camera and the records stay empty until Render is
    // called on it.
    offscreen.SetEnabled(false);
    AddSprite("ship");

    tw.Frame();
    EXPECT_TRUE(null_->records().empty());

    offscreen.Render();
    ASSERT_EQ(null_->records().size(), 1u);
    EXPECT_TRUE(null_->records()[0].toTexture);
    EXPECT_EQ(null_->records()[0].camera, "Offscreen");
    // The width comes from the 64-pixel target and not from the screen.
    EXPECT_EQ(offscreen.pixelWidth(), 64);
}

TEST(RenderSystemFactory, HeadlessSystemCapturesBlankFramesOfItsSize) {
    TestWorld tw;
    RenderConfig config;
    config.headless = true;
    config.width = 270;
    config.height = 480;
    auto* system =
        static_cast<RenderSystem*>(tw->AddSystem(CreateRenderSystem(tw.world(), config)));
    EXPECT_EQ(system->backend().name(), "null");
    EXPECT_EQ(system->screenSize(), glm::ivec2(270, 480));
    tw.Frame();
    const Image frame = system->CaptureFrame();
    EXPECT_EQ(frame.width(), 270);
    EXPECT_EQ(frame.height(), 480);

    const auto file = tw.persistentFolder() / "shot.png";
    std::string error;
    ASSERT_TRUE(system->SaveScreenshot(file, &error)) << error;
    const auto loaded = Image::Load(file, &error);
    ASSERT_TRUE(loaded) << error;
    // The comparison is exact, so saving and loading the picture must not change a single pixel.
    EXPECT_EQ(*loaded, frame);
}

TEST(RenderSystemFactory, HeadlessSystemsRecordOrDrawOffscreenAsConfigured) {
    struct Case {
        const char* name;
        bool offscreen;
        bool recordDraws;
        const char* backend;
        std::size_t records; // of the null backend
        bool drawn;          // the red square shows in the frame
    };
    const Case cases[] = {
        {"recording", false, true, "null", 1, false},
        {"not recording", false, false, "null", 0, false},
        {"off screen", true, false, "sdl", 0, true},
    };
    // Differs from both the red square and a blank frame, so a match shows that the camera really
    // cleared the image.
    const Color background{0.1f, 0.1f, 0.2f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld tw;
        RenderConfig config;
        config.headless = true;
        config.offscreen = c.offscreen;
        config.recordDraws = c.recordDraws;
        config.width = 90;
        config.height = 160;
        auto* system =
            static_cast<RenderSystem*>(tw->AddSystem(CreateRenderSystem(tw.world(), config)));
        EXPECT_EQ(system->backend().name(), c.backend);
        GameObject* eye = tw->CreateGameObject("Eye");
        eye->transform().SetPosition({0, 0, -10});
        eye->AddComponent<Camera>()->backgroundColor = background;
        tw->CreateGameObject("square")->AddComponent<SpriteRenderer>()->sprite = Sprite(kSquare);
        tw.Frame();

        // The cast gives null for the backend that draws off screen, so the number of records is
        // checked for the null backend only.
        if (const auto* null = dynamic_cast<const NullRenderBackend*>(&system->backend())) {
            EXPECT_EQ(null->records().size(), c.records);
        }
        const Image frame = system->CaptureFrame();
        // These stop the test on a wrong size, because the pixel reads below need coordinates
        // inside the image.
        ASSERT_EQ(frame.width(), 90);
        ASSERT_EQ(frame.height(), 160);
        // (45, 80) is the middle of the 90 × 160 frame. With 10 units of height a unit is 16
        // pixels, so the square covers about 37 to 53 across, and (5, 5) shows background. A null
        // backend captures a blank frame, so there both comparisons must be false.
        EXPECT_EQ(ColorNear(frame.GetPixel(45, 80), Color::red), c.drawn);
        EXPECT_EQ(ColorNear(frame.GetPixel(5, 5), background), c.drawn);
    }
}

} // namespace

} // namespace engine::test
