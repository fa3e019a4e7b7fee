#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/WorldSystem.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class World;
}

namespace engine::ui {

class Canvas;

// Routes pointers to UI elements and world objects. Each frame, right after input is polled
// (so add it after the input system), it lays out every root canvas and then, for every finger
// (and the mouse when it does not act as a finger), finds what is under the pointer: the
// topmost raycast target of the canvases (overlays first, then camera and world canvases by
// camera depth, sorting layer and order), else the first world collider under it through the
// cameras on the screen (the one drawn last first, its culling mask as the layer mask).
// Pointer handlers run on that object or the first parent that has one:
//   press   → down (else the click handler takes the press); the drag handler's object gets
//             initialize-potential-drag;
//   move    → begin-drag once past `dragThreshold` pixels from the press (no click follows;
//             a pressed object other than the dragged one gets up), then drag on every move;
//   release → up, click when released over the pressed object without a drag, end-drag.
// Enter and exit follow the object under a held pointer.
class EventSystem final : public WorldSystem {
public:
    explicit EventSystem(World& world);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Creates the system for `world` (added to it) unless it has one, and the keyboard and
    // gamepad navigator (UiNavigator) after it.
    static EventSystem& Install(World& world);
    // The event system of `world`, or of the current world; null when there is none.
    static EventSystem* For(const World* world);
    static EventSystem* current();

    World& world() const { return world_; }
    // Pixels a pointer moves from its press before a drag begins.
    float dragThreshold = 10.0f;

    // Everything under a screen point, topmost first: UI hits, then the world hit.
    void RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& out);
    // The first of those.
    RaycastResult Raycast(glm::vec2 screenPoint);
    // Whether a pointer that is down (any, or the one of that id) is over a UI element.
    bool IsPointerOverUi() const;
    bool IsPointerOverUi(int pointerId) const;
    // The live state of a pointer; null when it is not down.
    const PointerEventData* FindPointer(int pointerId) const;
    // The canvases pointers are routed to, topmost first: collected now, or as of this frame's
    // input poll (valid only within the poll: later a canvas may be gone).
    std::span<Canvas* const> CanvasesTopmostFirst();
    std::span<Canvas* const> polledCanvases() const { return canvases_; }
    // A click on `target` from a key or a pad: its down, up and click handlers in turn, as for a
    // pointer pressed and released over it at `screenPoint` (so derived buttons give their
    // feedback). The pointer id is kKeyPointerId.
    void Click(GameObject& target, glm::vec2 screenPoint);
    static constexpr int kKeyPointerId = -2;

    // WorldSystem
    void PollInput(World& world) override;

private:
    struct PointerState {
        PointerEventData data;
        bool seen = false;
    };
    enum class Phase { Press, Move, Release, Cancel };

    void ProcessPointer(int id, glm::vec2 position, Phase phase);
    void Press(PointerEventData& data);
    void Move(PointerEventData& data);
    void Release(PointerEventData& data, bool canceled);
    void SetEnter(PointerEventData& data, GameObject* target);
    void CollectCanvases();
    static RaycastResult RaycastCanvas(const Canvas& canvas, glm::vec2 screenPoint);
    RaycastResult RaycastUi(glm::vec2 screenPoint);
    RaycastResult RaycastWorld(glm::vec2 screenPoint);

    World& world_;
    PointerState* State(int id);

    std::vector<PointerState> pointers_;
    Ref<GameObject> lastPress_;
    double lastPressTime_ = -1.0;
    int lastClickCount_ = 0;
    // Reused every frame, so routing allocates nothing once warm.
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> layoutScratch_;
    std::vector<Camera*> cameras_;
};

// The UI service for the program: the event system, and on the desktop (an SDL input source
// and an SDL window) the mouse and fingers mapped onto the play area the way cameras count
// screen points. Call it after the render and input systems exist. Added to `world` and
// returned.
EventSystem& CreateUiSystem(World& world);

} // namespace engine::ui
