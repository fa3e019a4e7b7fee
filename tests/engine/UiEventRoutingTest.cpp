// Pointer routing: the topmost UI target takes a pointer before world colliders, handlers run
// in press / drag / release order with the pointer's positions, a click needs a release over
// the pressed object without a drag, events bubble to the first parent that handles them, and
// a drag that starts on a button inside a scroll view goes to the scroll view.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiSystems.h"

namespace engine::test {

namespace {

using ::testing::ElementsAre;
using namespace engine::ui;

// Writes down every pointer event it hears, with the event's data at that moment.
class PointerProbe : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
    ENGINE_OBJECT(PointerProbe)
public:
    // Names of the handlers in call order. Some tests clear this list between cases but leave
    // `data` alone, so an index into one matches the other only while neither has been cleared.
    std::vector<std::string> heard;
    // Copies, not references: each entry keeps the event as it stood in that call, whatever the
    // event system writes into it later.
    std::vector<PointerEventData> data;

    void OnPointerDown(PointerEventData& e) override { Note("Down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("Up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("Click", e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Note("InitDrag", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override { Note("Drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("EndDrag", e); }

private:
    void Note(const char* what, const PointerEventData& e) {
        heard.push_back(what);
        data.push_back(e);
    }
};
ENGINE_REFLECT(PointerProbe, Behaviour, r) {}

// 540 × 960 screen; the camera shows 100 pixels per world unit with the world origin in the
// middle of the screen, and the overlay canvas works in screen pixels.
class UiEvents : public ::testing::Test {
protected:
    UiEvents() {
        input_ = &InstallUiSystems(tw, {540, 960});
        Physics2D::Install(tw.world());
        GameObject* cameraObject = tw->CreateGameObject("Camera");
        // The boxes lie in the plane z = 0, so the camera stands ten units away from it.
        cameraObject->transform().SetPosition({0, 0, -10});
        camera_ = cameraObject->AddComponent<Camera>();
        // Half the visible height in world units: 2 × 4.8 = 9.6 units over 960 pixels gives the
        // 100 pixels per unit that the world positions below rely on.
        camera_->orthographicSize = 4.8f;
        overlay_ = &AddCanvas("Overlay");
    }

    GameObject& AddCanvas(std::string name) {
        GameObject* root = tw->CreateGameObject(std::move(name));
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        return *root;
    }
    // An image `size` pixels large whose centre is `offset` from its parent's centre.
    ui::Image& AddImage(GameObject& parent, std::string name, glm::vec2 size,
                        glm::vec2 offset = {0, 0}) {
        GameObject* object = tw->CreateGameObject(std::move(name));
        object->transform().SetParent(&parent.transform(), false);
        auto* rt = object->AddComponent<RectTransform>();
        // With the anchors of a fresh RectTransform meeting in the parent's middle, the size delta
        // is the size itself and the anchored position is the offset between the centres.
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(offset);
        return *object->AddComponent<ui::Image>();
    }
    // A collider of 2 × 2 units, thus 200 × 200 pixels on screen. The probe sits on the collider's
    // own object, so it hears a hit without any bubbling.
    PointerProbe& AddWorldBox(std::string name, glm::vec2 at) {
        GameObject* object = tw->CreateGameObject(std::move(name));
        object->transform().SetPosition({at, 0});
        object->AddComponent<BoxCollider2D>()->SetSize({2, 2});
        return *object->AddComponent<PointerProbe>();
    }

    ScriptedInput& script() { return *input_->scripted(); }
    // Each of these helpers queues one change of touch 1 and then runs a frame, so the handlers
    // have already run when it returns. Queueing two changes before one frame would test something
    // else.
    void Press(glm::vec2 at) {
        script().TouchBegin(1, at);
        tw.Frame();
    }
    void MoveTo(glm::vec2 at) {
        script().TouchMove(1, at);
        tw.Frame();
    }
    void Release(glm::vec2 at) {
        script().TouchEnd(1, at);
        tw.Frame();
    }
    // Press and release take a frame each and share one position, so no drag can start in between.
    void Tap(glm::vec2 at) {
        Press(at);
        Release(at);
    }

    // Declared before the pointers below, which refer to objects made through it and own nothing.
    TestWorld tw;
    InputSystem* input_;
    Camera* camera_;
    GameObject* overlay_;
    // Half of 540 × 960; the world origin appears here as well.
    static constexpr glm::vec2 kCentre{270, 480};
};

TEST_F(UiEvents, OverlaysComeFirstThenCameraCanvasesThenWorldColliders) {
    PointerProbe& crate = AddWorldBox("Crate", {0, 0}); // screen 170 … 370 × 380 … 580
    GameObject& back = AddCanvas("Back");
    back.GetComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceCamera;
    back.GetComponent<Canvas>()->worldCamera = camera_;
    // Covers x 180 … 280 on screen, while the front panel covers 240 … 300 and the crate 170 …
    // 370. The four taps at x 270, 200, 350 and 420 therefore meet all three, the back panel over
    // the crate, the crate alone, and nothing.
    auto* backProbe =
        AddImage(back, "BackPanel", {100, 100}, {-40, 0}).gameObject().AddComponent<PointerProbe>();
    auto* front = AddImage(*overlay_, "FrontPanel", {60, 60}, {0, 0})
                      .gameObject()
                      .AddComponent<PointerProbe>();
    struct Case {
        glm::vec2 at;
        PointerProbe* expected;
    };
    // The camera canvas has the camera's 960 pixels as its height at scale 1 as well.
    for (const Case c : {Case{kCentre, front},
                         {kCentre + glm::vec2(-70, 0), backProbe},
                         {kCentre + glm::vec2(80, 0), &crate},
                         {kCentre + glm::vec2(150, 0), nullptr}}) {
        // Only the names are cleared; `data` keeps growing, which lets the crate's last event be
        // read after the loop.
        for (PointerProbe* p : {&crate, backProbe, front})
            p->heard.clear();
        Tap(c.at);
        for (PointerProbe* p : {&crate, backProbe, front}) {
            // With a null expectation no probe matches, so the last case demands silence from all
            // three.
            if (p == c.expected)
                EXPECT_THAT(p->heard, ElementsAre("Down", "InitDrag", "Up", "Click"))
                    << p->gameObject().name();
            else
                EXPECT_TRUE(p->heard.empty()) << p->gameObject().name() << " at " << c.at.x;
        }
    }
    // The world hit says where, through which camera.
    const PointerEventData& hit = crate.data.back();
    // The crate's last event is the click of the third case, as the fourth tap hits nothing. The
    // reference points into the vector, so read it before the crate hears anything more.
    EXPECT_EQ(hit.pointerCurrentRaycast.camera.get(), camera_);
    EXPECT_FALSE(hit.pointerCurrentRaycast.isUi);
    // The tap was 80 pixels right of the centre, and 80 / 100 pixels per unit = 0.8.
    EXPECT_NEAR(hit.pointerCurrentRaycast.worldPosition.x, 0.8f, 1e-4f);

    // A graphic that is no raycast target lets the pointer through.
    front->GetComponent<ui::Image>()->raycastTarget = false;
    crate.heard.clear();
    backProbe->heard.clear();
    // The centre also lies inside the back panel (180 … 280), so the pointer falls to that panel
    // and still does not reach the crate.
    Tap(kCentre);
    EXPECT_THAT(backProbe->heard, ElementsAre("Down", "InitDrag", "Up", "Click"));
    EXPECT_TRUE(crate.heard.empty());
}

TEST_F(UiEvents, ADragRunsDownBeginDragUpEndWithThePointersPositions) {
    PointerProbe& probe =
        *AddImage(*overlay_, "Handle", {200, 200}).gameObject().AddComponent<PointerProbe>();
    Press(kCentre);
    MoveTo(kCentre + glm::vec2(5, 0)); // within the drag threshold
    // Crossing the threshold gives both BeginDrag and the first Drag in this one frame.
    MoveTo(kCentre + glm::vec2(20, 0));
    MoveTo(kCentre + glm::vec2(30, -10));
    Release(kCentre + glm::vec2(30, -10));
    // The release adds no third Drag because the pointer has not moved since the last frame. Up
    // comes before EndDrag, and the drag leaves no Click.
    EXPECT_THAT(probe.heard,
                ElementsAre("Down", "InitDrag", "BeginDrag", "Drag", "Drag", "Up", "EndDrag"));
    // The press position stays at the starting point however far the pointer travels; only
    // `position` and `delta` follow it.
    for (const PointerEventData& e : probe.data) {
        EXPECT_EQ(e.pressPosition, kCentre);
        EXPECT_EQ(e.pointerId, probe.data.front().pointerId);
    }
    // Entries 0 and 1 are Down and InitDrag, 2 is BeginDrag, 3 and 4 are the two Drags.
    EXPECT_EQ(probe.data[2].position, kCentre + glm::vec2(20, 0));
    // The delta counts from the previous frame, not from the press: 20 - 5 = 15.
    EXPECT_EQ(probe.data[3].delta, glm::vec2(15, 0));
    EXPECT_TRUE(probe.data[3].dragging);
    EXPECT_EQ(probe.data[4].delta, glm::vec2(10, -10));
    EXPECT_EQ(probe.data[4].position, kCentre + glm::vec2(30, -10));
}

// The target is 300 pixels wide and high, so even the move by (-60, 40) ends over it. What
// prevents the click in the last two cases is the drag, not leaving the object.
TEST_F(UiEvents, AClickNeedsAReleaseOverThePressedObjectWithoutADrag) {
    PointerProbe& probe =
        *AddImage(*overlay_, "Target", {300, 300}).gameObject().AddComponent<PointerProbe>();
    struct Case {
        glm::vec2 move;
        bool clicks;
    };
    // Distances of 0, 5 and 9.5 pixels still click, 12 and about 72 do not, so the drag threshold
    // has to lie between 9.5 and 12.
    for (const Case c : {Case{{0, 0}, true},
                         {{4, 3}, true},
                         {{0, 9.5f}, true},
                         {{12, 0}, false},
                         {{-60, 40}, false}}) {
        probe.heard.clear();
        Press(kCentre);
        MoveTo(kCentre + c.move);
        Release(kCentre + c.move);
        // Looks for the click alone and ignores the rest, since the cases with a drag also record
        // drag events.
        const bool clicked =
            std::find(probe.heard.begin(), probe.heard.end(), "Click") != probe.heard.end();
        EXPECT_EQ(clicked, c.clicks) << "moved " << c.move.x << ", " << c.move.y;
    }
    // Released elsewhere: no click, though the pointer never dragged (nothing here drags).
    probe.heard.clear();
    auto* clickOnly =
        AddImage(*overlay_, "ClickOnly", {50, 50}, {0, 300}).gameObject().AddComponent<Button>();
    int clicks = 0;
    clickOnly->onClick.AddListener([&] { ++clicks; });
    Press(kCentre + glm::vec2(0, 300));
    // The button covers y 755 … 805. This release at y 580 lands on the large target instead, so
    // the pressed and the released object differ.
    Release(kCentre + glm::vec2(0, 100));
    EXPECT_EQ(clicks, 0);
    // Shows that the button does click when tapped, so the zero above comes from the place of the
    // release and not from a dead listener.
    Tap(kCentre + glm::vec2(0, 300));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, EventsBubbleToTheFirstParentWithAHandler) {
    ui::Image& card = AddImage(*overlay_, "Card", {200, 200});
    auto* probe = card.gameObject().AddComponent<PointerProbe>();
    // The icon has no handler of its own and covers the point tapped, so the card can hear the tap
    // only through bubbling.
    AddImage(card.gameObject(), "Icon", {50, 50});
    Tap(kCentre);
    ASSERT_THAT(probe->heard, ElementsAre("Down", "InitDrag", "Up", "Click"));
    const PointerEventData& click = probe->data.back();
    // Stops the test here if one of the three is empty, because the lines below dereference them.
    ASSERT_TRUE(click.pointerCurrentRaycast.gameObject && click.rawPointerPress &&
                click.pointerPress);
    // The raycast and the raw press name the object actually hit; `pointerPress` names the parent
    // whose handler took the press.
    EXPECT_EQ(click.pointerCurrentRaycast.gameObject->name(), "Icon");
    EXPECT_EQ(click.rawPointerPress->name(), "Icon");
    EXPECT_EQ(click.pointerPress->name(), "Card");
}

TEST_F(UiEvents, ADragStartedOnAButtonInAScrollViewScrollsAndDoesNotClick) {
    ui::Image& view = AddImage(*overlay_, "View", {400, 200});
    auto* scroll = view.gameObject().AddComponent<ScrollRect>();
    // Three times as wide as the view and centred on it, so the content can move (1200 - 400) / 2
    // = 400 pixels either way. The 100 pixels dragged below stay within its bounds.
    ui::Image& content = AddImage(view.gameObject(), "Content", {1200, 200});
    scroll->content = content.rectTransform();
    scroll->vertical = false;
    auto* button =
        AddImage(content.gameObject(), "Button", {100, 100}).gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Press(kCentre);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->GetComponent<ui::Image>()->tint(), button->pressedColor);
    // Fifteen pixels pass the drag threshold. The button handles no drag, so the scroll view above
    // it becomes the dragged object and the button loses its press.
    MoveTo(kCentre + glm::vec2(-15, 0));
    EXPECT_FALSE(button->isPressed()) << "the drag took the press";
    EXPECT_TRUE(scroll->isDragging());
    // The drag began at -15, so a pointer at -115 has moved the content by -100, not by -115.
    MoveTo(kCentre + glm::vec2(-115, 0));
    // The strip moves by what the pointer moved since the drag began.
    EXPECT_NEAR(content.rectTransform()->anchoredPosition().x, -100, 0.01f);
    Release(kCentre + glm::vec2(-115, 0));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->GetComponent<ui::Image>()->tint(), button->normalColor);

    // A tap on it clicks; a button that is not interactable ignores it and shows disabled.
    scroll->StopMovement();
    // The release frame may already have carried the content past -100 by inertia, so the button's
    // place is read from the content. Without the stop above, it could slide on during the taps.
    const glm::vec2 at(kCentre.x + content.rectTransform()->anchoredPosition().x, kCentre.y);
    Tap(at);
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Tap(at);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->GetComponent<ui::Image>()->tint(), button->disabledColor);
}

} // namespace

} // namespace engine::test
