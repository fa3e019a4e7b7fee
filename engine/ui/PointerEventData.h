#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace engine::ui {

// What a pointer is over: a UI graphic or a world collider, the object hit, the camera it was
// seen through (none for an overlay canvas) and the point in that object's world.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Camera> camera;
    glm::vec3 worldPosition{0.0f};
    glm::vec2 screenPosition{0.0f};
    bool isUi = false;
    explicit operator bool() const { return static_cast<bool>(gameObject); }
};

// The state of one pointer (a finger, or the mouse when it does not act as a finger) handed to
// every pointer and drag handler. Positions are screen pixels from the bottom left, the
// cameras' convention; `delta` is the movement since the previous frame.
class PointerEventData {
public:
    // The finger id of a touch, -1 for the mouse.
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    // Unscaled time of the last press, and presses in a row within half a second.
    double clickTime = 0.0;
    int clickCount = 0;
    bool dragging = false;
    // False once a drag began: the release then clicks nothing.
    bool eligibleForClick = false;
    // A handler may clear it in OnInitializePotentialDrag to start dragging at once.
    bool useDragThreshold = true;

    // The object under the pointer now, the one that took the press (its down or click
    // handler), the one first hit at the press, and the one being dragged.
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    Camera* pressEventCamera() const { return pointerPressRaycast.camera.get(); }
    Camera* enterEventCamera() const { return pointerCurrentRaycast.camera.get(); }

    // A handler marks the event as dealt with; nothing reads it but other handlers.
    void Use() { used_ = true; }
    bool used() const { return used_; }
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

} // namespace engine::ui
