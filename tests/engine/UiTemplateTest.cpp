// UI data: the toolkit's templates and the showcase scene load, broken UI data fails with the
// file and JSON path, and canvases reach the render backend (camera canvases in their camera's
// pass, overlays after every camera) with images, text, inline sprites and outlines.

#include <gmock/gmock.h>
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
#include "engine/render/RenderSystem.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

using ::testing::HasSubstr;
using namespace engine::ui;

// Two fixtures split the work. UiBrokenData writes small data folders of its own, and LoadError
// turns the DataError thrown for a template into text that the tests search for a file and JSON
// path. UiDraw runs frames in a world whose render system owns a GeometryBackend: a test changes
// components, runs a frame, then reads what that frame drew. The backend keeps the null backend's
// records and its own vertex lists in step, so index i means the same draw in both. Reads before a
// new frame still show the previous one.
std::string LoadError(DataStore& store, std::string_view templatePath) {
    try {
        store.Template(templatePath);
    } catch (const DataError& e) {
        return e.what();
    }
    return "(no error)";
}

// The data folder lies inside the test world's persistent folder, so a test can write broken files
// without touching the project's real data.
class UiBrokenData : public ::testing::Test {
protected:
    // The layer and tag files are written here so that they are in place before a test makes a
    // DataStore over root_; the faults a test looks for are then the ones in its own template.
    UiBrokenData() : root_(tw.persistentFolder() / "data") {
        Write("project/layers.json", R"({"layers": {"0": "Default", "5": "UI"}})");
        Write("project/tags.json", R"({"tags": []})");
    }
    // An ofstream does not create folders, so the parents are made first. The stream is a
    // temporary: it is flushed and closed at the end of its statement, before a store reads the
    // file.
    void Write(const std::string& file, std::string_view text) {
        std::filesystem::create_directories((root_ / file).parent_path());
        std::ofstream(root_ / file) << text;
    }

    // Declared before root_ because the constructor asks it for the persistent folder, and members
    // are initialised in declaration order.
    TestWorld tw;
    std::filesystem::path root_;
};

TEST_F(UiBrokenData, AMissingSpriteFailsTheLoadNamingFileAndPath) {
    // The expected path follows from the nesting: Icon is child 0, and its Image is component 1
    // because the RectTransform takes index 0.
    Write("templates/ui/panel.json", R"({"name": "Panel", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image",
          "sprite": {"path": "sprites/ui/nothing_here.svg", "border": [4, 4, 4, 4]}}]}]})");
    DataStore store(tw.world(), root_);
    EXPECT_THAT(LoadError(store, "ui/panel"),
                HasSubstr("templates/ui/panel.json: /children/0/components/1/sprite: sprite "
                          "'sprites/ui/nothing_here.svg' cannot be loaded"));
}

TEST_F(UiBrokenData, BrokenReferencesAndRenderTexturesFailTheLoad) {
    // One fault per template, so that an error can be tied to it: a reference to an object named
    // nowhere in the template, a click target of the same kind, and a texture file that was not
    // written.
    Write("templates/ui/ref.json", R"({"name": "B", "components": [{"type": "RectTransform"},
        {"type": "Button", "targetGraphic": {"ref": "Nope", "component": "Image"}}]})");
    Write("templates/ui/call.json", R"({"name": "C", "components": [{"type": "RectTransform"},
        {"type": "Button", "onClick": [{"target": {"ref": "Gone"}, "method": "Close"}]}]})");
    Write("templates/ui/raw.json", R"({"name": "R", "components": [{"type": "RectTransform"},
        {"type": "RawImage", "texture": "sprites/ui/absent.svg"}]})");
    DataStore store(tw.world(), root_);
    EXPECT_THAT(LoadError(store, "ui/ref"),
                HasSubstr("templates/ui/ref.json: /components/1/targetGraphic"));
    // The path goes down to the single call in the list: onClick/0 is the first entry, and target
    // is its faulty field.
    EXPECT_THAT(LoadError(store, "ui/call"),
                HasSubstr("templates/ui/call.json: /components/1/onClick/0/target"));
    EXPECT_THAT(LoadError(store, "ui/raw"),
                HasSubstr("templates/ui/raw.json: /components/1/texture: texture "
                          "'sprites/ui/absent.svg' cannot be loaded"));
}

TEST(UiData, TheToolkitTemplatesAndTheShowcaseSceneLoad) {
    TestWorld tw;
    // Held by unique_ptr because the world takes the store over further down; the template loop
    // has to run before that move leaves the pointer null.
    auto store = std::make_unique<DataStore>(tw.world(), TestWorld::DataRoot());
    store->LoadProject();
    for (const char* path :
         {"ui/advert_panel", "ui/saved_games", "ui/saved_game_row", "ui/showcase_window"})
        EXPECT_NO_THROW(store->Template(path)) << path;
    tw->SetSceneSource(std::move(store));
    ASSERT_NO_THROW(tw->LoadScene("ui-showcase"));
    // Item8 lies five names deep, so finding it shows that the nested templates were built and not
    // just the window's root.
    EXPECT_NE(tw->Find("ShowcaseWindow/Window/Strip/Content/Item8"), nullptr);
    // Catches problems that are logged and not thrown, which the checks above would let through.
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);
}

// The null backend's records plus the geometry of every draw, in view units.
class GeometryBackend final : public RenderBackend {
public:
    explicit GeometryBackend(glm::ivec2 size) : inner_(size) {}
    NullRenderBackend& inner() { return inner_; }
    // One point list per Draw, in draw order. DrawnBounds looks up geometry[i] for record i, so a
    // draw must add to both lists or to neither.
    std::vector<std::vector<glm::vec2>> geometry;

    std::string_view name() const override { return "geometry"; }
    glm::ivec2 screenSize() const override { return inner_.screenSize(); }
    // The lists start empty with every frame; otherwise points from earlier frames would shift the
    // indices against the records.
    void BeginFrame() override {
        inner_.BeginFrame();
        geometry.clear();
    }
    void BeginView(const ViewDesc& view) override { inner_.BeginView(view); }
    void Draw(const DrawCommand& command) override {
        inner_.Draw(command);
        // The entry is added before the vertices are looked at, so a draw without vertices still
        // takes its place and later indices stay aligned.
        std::vector<glm::vec2>& points = geometry.emplace_back();
        for (const Vertex& v : command.vertices)
            points.push_back(v.position);
    }
    void SetClipRect(const std::optional<Rect>& rect) override { inner_.SetClipRect(rect); }
    void EndView() override { inner_.EndView(); }
    void Present() override { inner_.Present(); }
    // The return type is qualified because the using directive also brings in ui::Image, and a
    // plain Image would be ambiguous.
    engine::Image CaptureFrame() override { return inner_.CaptureFrame(); }

private:
    NullRenderBackend inner_;
};

// A world drawing headless onto a 540 × 960 screen; overlay canvases at scale 1.
class UiDraw : public ::testing::Test {
protected:
    UiDraw() {
        auto backend = std::make_unique<GeometryBackend>(glm::ivec2(540, 960));
        // The raw pointer is taken before the move. Afterwards the render system owns the backend,
        // and backend_ stays usable as long as the world keeps that system.
        backend_ = backend.get();
        tw->AddSystem(std::make_unique<RenderSystem>(tw.world(), std::move(backend)));
    }

    // The render mode is left at its default, which draws as an overlay; tests that want a camera
    // or world canvas change it afterwards.
    GameObject& AddCanvas(std::string name, int order = 0) {
        GameObject* object = tw->CreateGameObject(std::move(name));
        object->AddComponent<RectTransform>();
        auto* canvas = object->AddComponent<Canvas>();
        canvas->sortingOrder = order;
        return *object;
    }
    // The anchors and position are left alone, so the graphic sits in the middle of its parent. On
    // an overlay canvas that is (270, 480), the figure the tests build on.
    template <class G> G& AddGraphic(GameObject& parent, std::string name, glm::vec2 size) {
        GameObject* object = tw->CreateGameObject(std::move(name));
        object->transform().SetParent(&parent.transform(), false);
        object->AddComponent<RectTransform>()->SetSizeDelta(size);
        return *object->AddComponent<G>();
    }
    std::vector<const DrawRecord*> Records(std::string_view object) const {
        return backend_->inner().RecordsOf(object);
    }
    std::vector<std::string> DrawOrder() const {
        std::vector<std::string> order;
        for (const DrawRecord& r : backend_->inner().records())
            order.push_back(r.object);
        return order;
    }
    // The box around the geometry of the draws of `object`.
    Rect DrawnBounds(std::string_view object) const {
        // The box starts inverted so that the first point sets both corners. If the object drew
        // nothing it stays inverted, so a caller needs at least one draw for a meaningful result.
        glm::vec2 lo(1e30f), hi(-1e30f);
        const auto records = backend_->inner().records();
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].object == object)
                for (const glm::vec2 p : backend_->geometry[i]) {
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
        return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    }

    TestWorld tw;
    GeometryBackend* backend_;
};

// All three canvas modes are drawn in one frame and told apart by the record's camera name and
// pass number; a second frame then takes the camera away.
TEST_F(UiDraw, CameraCanvasesDrawInTheirCameraPassAndOverlaysAfterEveryCamera) {
    GameObject* cameraObject = tw->CreateGameObject("Main Camera");
    // With x and y at 0 the camera's axis runs through the world origin, which is why a centred
    // image on its canvas is expected at (0, 0).
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    GameObject& world = AddCanvas("WorldUi");
    world.GetComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceCamera;
    world.GetComponent<Canvas>()->worldCamera = camera;
    AddGraphic<ui::Image>(world, "InCamera", {100, 100});
    GameObject& overlay = AddCanvas("Overlay");
    AddGraphic<ui::Image>(overlay, "OnTop", {100, 100});
    // A world canvas keeps the pose it was given, here a hundredth of a unit per canvas unit.
    GameObject& sign = AddCanvas("Sign");
    sign.GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    sign.transform().SetPosition({2, 1, 0});
    // At this scale the image of 100 canvas units is one world unit wide. Being centred, its
    // position is still the canvas's own (2, 1).
    sign.transform().SetLocalScale({0.01f, 0.01f, 1});
    AddGraphic<ui::Image>(sign, "OnSign", {100, 100});
    tw.Frame();

    const auto inCamera = Records("InCamera");
    const auto onTop = Records("OnTop");
    ASSERT_EQ(inCamera.size(), 1u);
    ASSERT_EQ(onTop.size(), 1u);
    EXPECT_EQ(inCamera[0]->camera, "Main Camera");
    EXPECT_EQ(onTop[0]->camera, "");
    EXPECT_GT(onTop[0]->pass, inCamera[0]->pass);
    // The overlay's world is the screen: its centre is the screen's centre.
    EXPECT_EQ(glm::vec2(onTop[0]->position), glm::vec2(270, 480));
    // The camera canvas sits in the camera's world: the screen centre is the camera's axis.
    EXPECT_NEAR(inCamera[0]->position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(inCamera[0]->position.y, 0.0f, 1e-4f);
    const auto onSign = Records("OnSign");
    ASSERT_EQ(onSign.size(), 1u);
    EXPECT_EQ(onSign[0]->camera, "Main Camera");
    EXPECT_EQ(glm::vec2(onSign[0]->position), glm::vec2(2, 1));

    // Without a live camera a camera canvas draws as an overlay.
    camera->SetEnabled(false);
    tw.Frame();
    // The pointers in inCamera were taken from the previous frame's records, so the records are
    // asked for again.
    ASSERT_EQ(Records("InCamera").size(), 1u);
    EXPECT_EQ(Records("InCamera")[0]->camera, "");
}

// High is created first on purpose: drawing in creation order would put Top first and fail the
// first expectation.
TEST_F(UiDraw, OverlaysDrawBySortingOrderAndChildrenOverParents) {
    GameObject& high = AddCanvas("High", 5);
    GameObject& low = AddCanvas("Low", -5);
    ui::Image& parent = AddGraphic<ui::Image>(low, "Parent", {300, 300});
    AddGraphic<ui::Image>(parent.gameObject(), "Child", {100, 100});
    AddGraphic<ui::Image>(high, "Top", {100, 100});
    tw.Frame();
    EXPECT_THAT(DrawOrder(), ::testing::ElementsAre("Parent", "Child", "Top"));
    // Raising Low from -5 to 10, above High's 5, moves the whole canvas to the end. Parent still
    // comes before Child, because the sorting order ranks canvases and not the graphics inside
    // one.
    low.GetComponent<Canvas>()->sortingOrder = 10;
    tw.Frame();
    EXPECT_THAT(DrawOrder(), ::testing::ElementsAre("Top", "Parent", "Child"));
}

TEST_F(UiDraw, FilledImagesCoverTheirShareOfTheRectangle) {
    GameObject& canvas = AddCanvas("Canvas");
    ui::Image& image = AddGraphic<ui::Image>(canvas, "Fill", {200, 100});
    image.imageType = ImageType::Filled;
    // The rectangles are x, y, width and height. The image spans -100 to 100 across and -50 to 50
    // up, so a horizontal fill of 0.25 from origin 0 is 200 * 0.25 = 50 wide and starts at -100.
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Rect covered; // relative to the image's centre
    };
    // The radial cases compare bounding boxes, not areas. Half a turn clockwise from the top
    // covers the right half, while three quarters of a turn already touches all four sides, so its
    // box is the full rectangle.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f, {-100, -50, 50, 100}},
        {FillMethod::Horizontal, 1, true, 0.5f, {0, -50, 100, 100}},
        {FillMethod::Vertical, 0, true, 0.5f, {-100, -50, 200, 50}},
        {FillMethod::Vertical, 1, true, 0.25f, {-100, 25, 200, 25}},
        // From the bottom, a quarter turn clockwise sweeps the lower left quarter.
        {FillMethod::Radial360, 0, true, 0.25f, {-100, -50, 100, 50}},
        {FillMethod::Radial360, 0, false, 0.25f, {0, -50, 100, 50}},
        {FillMethod::Radial360, 2, true, 0.5f, {0, -50, 100, 100}},
        {FillMethod::Radial360, 3, true, 0.75f, {-100, -50, 200, 100}},
    };
    // One image is reused for the whole table, so a case also shows that the changed fill fields
    // reach the next frame's geometry.
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount = c.amount;
        tw.Frame();
        const Rect drawn = DrawnBounds("Fill");
        // Moves the case onto the screen. The first one becomes x from 170 to 220 and y from 430
        // to 530.
        const Rect expected(c.covered.position() + glm::vec2(270, 480), c.covered.size());
        EXPECT_NEAR(drawn.xMin(), expected.xMin(), 0.01f) << EnumName(c.method) << " " << c.amount;
        EXPECT_NEAR(drawn.xMax(), expected.xMax(), 0.01f) << EnumName(c.method) << " " << c.amount;
        EXPECT_NEAR(drawn.yMin(), expected.yMin(), 0.01f) << EnumName(c.method) << " " << c.amount;
        EXPECT_NEAR(drawn.yMax(), expected.yMax(), 0.01f) << EnumName(c.method) << " " << c.amount;
    }
    // An empty fill must leave out the draw altogether, not submit one without area.
    image.fillAmount = 0;
    tw.Frame();
    EXPECT_TRUE(Records("Fill").empty()) << "nothing to draw";
}

TEST_F(UiDraw, TextWrapsToItsWidthAndDrawsInlineSpritesAndOutlines) {
    GameObject& canvas = AddCanvas("Canvas");
    Text& text = AddGraphic<Text>(canvas, "Label", {300, 400});
    text.fontSize = 30;
    text.text = "The quick brown fox jumps over the lazy dog again and again";
    tw.Frame();
    const auto& layout = text.layout();
    // Guards the width check below: text that stayed on one line would show nothing about
    // wrapping.
    ASSERT_GE(layout.lines().size(), 3u);
    for (const auto& line : layout.lines())
        EXPECT_LE(line.width, 300.0f);
    EXPECT_EQ(Records("Label").size(), layout.lines().size()) << "one draw per line";

    // Chinese breaks between characters; a sprite tag is one piece.
    text.text = "开始游戏开始游戏开始游戏开始游戏开始游戏开始游戏";
    // No frame has run since the text changed, so layout() itself has to notice the new text. The
    // 24 characters contain no space, so breaking at spaces alone would leave one line.
    EXPECT_GE(text.layout().lines().size(), 2u);
    text.text = "Pay <sprite name=\"coin\"> 100";
    tw.Frame();
    ASSERT_EQ(text.layout().lines().size(), 1u);
    // The line gives back its source text with the tag still in it, although the tag is drawn as a
    // sprite.
    EXPECT_EQ(text.layout().LineText(0), "Pay <sprite name=\"coin\"> 100");
    const auto pieces = Records("Label");
    // The tag splits the line into text, sprite and text; the spaces on both sides stay with the
    // text pieces.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0]->text, "Pay ");
    EXPECT_EQ(pieces[1]->sprite, "sprites/ui/inline/coin.svg");
    EXPECT_FALSE(pieces[1]->placeholder);
    EXPECT_EQ(pieces[2]->text, " 100");

    // The underlay keyword outlines every text piece in the underlay colour, beneath it.
    text.text = "Outlined";
    text.material().EnableKeyword("UNDERLAY_ON");
    text.material().SetColor("_UnderlayColor", Color::red);
    tw.Frame();
    const auto outlined = Records("Label");
    // Eight copies in the underlay colour and then the text itself. Later draws cover earlier
    // ones, so the white text has to come last.
    ASSERT_EQ(outlined.size(), 9u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(outlined[i]->color, Color::red);
    EXPECT_EQ(outlined[8]->color, Color::white);
    text.material().DisableKeyword("UNDERLAY_ON");
    tw.Frame();
    // With the keyword off a single draw is left, though the underlay colour is still set on the
    // material.
    EXPECT_EQ(Records("Label").size(), 1u);
}

} // namespace

} // namespace engine::test
