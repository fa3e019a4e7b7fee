/*
 * Registers enabled cameras with the world's render registry, converts points between world,
 * viewport and screen space for an orthographic view, and builds the ViewDesc for a target. Every
 * conversion passes through viewport space, where 0 to 1 spans the camera's pixel rectangle with y
 * upwards. BuildView works out the same mapping as one matrix, but into pixels whose y runs
 * downwards from the top of the target.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_REFLECT(Camera, Behaviour, r) {
    // World-to-viewport conversions divide by it.
    r.Field("orthographicSize", &Camera::orthographicSize, Above(0));
    r.Field("depth", &Camera::depth);
    r.Field("cullingMask", &Camera::cullingMask);
    r.Field("backgroundColor", &Camera::backgroundColor);
    r.Field("clearFlags", &Camera::clearFlags);
    r.Field("targetTexture", &Camera::targetTexture);
    r.Field("rect", &Camera::rect);
    r.Field("nearClipPlane", &Camera::nearClipPlane);
    r.Field("farClipPlane", &Camera::farClipPlane);
}

// The four numbers are x, y, width and height, not two corners.
void ReadValue(const nlohmann::json& value, Rect& out, LoadContext& ctx) {
    glm::vec4 v;
    ReadValue(value, v, ctx);
    out = {v.x, v.y, v.z, v.w};
}

void Camera::OnEnable() {
    RenderRegistry::For(world()).Add(*this);
}

void Camera::OnDisable() {
    RenderRegistry::For(world()).Remove(*this);
}

// Searches afresh on each call, so a camera that is disabled or retagged drops out at once. The
// static list keeps its capacity between calls and is cleared first so no earlier pointers are
// looked at; this ties the function to one thread at a time.
Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    if (!world)
        return nullptr;
    static std::vector<GameObject*> tagged;
    tagged.clear();
    world->FindGameObjectsWithTag("MainCamera", tagged);
    for (GameObject* object : tagged)
        if (Camera* camera = object->GetComponent<Camera>(); camera && camera->isActiveAndEnabled())
            return camera;
    return nullptr;
}

void Camera::Render() {
    if (!gameObjectOrNull())
        return;
    if (RenderSystem* system = world().GetSystem<RenderSystem>())
        system->RenderCamera(*this);
}

// The texture wins over the screen; a camera with no game object or render system falls back to
// the RenderConfig defaults.
glm::ivec2 Camera::targetSize() const {
    if (targetTexture)
        return {targetTexture->width(), targetTexture->height()};
    if (gameObjectOrNull())
        if (const RenderSystem* system = world().GetSystem<RenderSystem>())
            return system->screenSize();
    const RenderConfig defaults;
    return {defaults.width, defaults.height};
}

// Clamps the edges rather than the size, so a rect with x -0.25 and width 1 on a target 800 wide
// covers pixels 0 to 600. A rect wholly outside collapses to zero size, which callers must allow
// for.
Rect Camera::PixelRectIn(glm::ivec2 targetSize) const {
    const glm::vec2 size = targetSize;
    // The viewport is clipped to the target, as a rectangle partly outside it would be.
    const float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect.xMax(), 0.0f, 1.0f);
    const float y0 = std::clamp(rect.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
    return Rect::MinMaxRect(x0 * size.x, y0 * size.y, x1 * size.x, y1 * size.y);
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// orthographicSize is half the visible height. With size 5 and aspect 2 the view is 20 by 10
// units, so a point 5 units to the camera's right gives 0.5 + 5 / 20 = 0.75. z stays in world
// units along the camera's own axis, which lets ViewportToWorldPoint restore the point.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform& t = transform();
    const glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * aspect();
    return {0.5f + local.x / (2.0f * halfWidth), 0.5f + local.y / (2.0f * halfHeight), local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform& t = transform();
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * aspect();
    const glm::vec3 local{(viewport.x - 0.5f) * 2.0f * halfWidth,
                          (viewport.y - 0.5f) * 2.0f * halfHeight, viewport.z};
    return t.position() + t.rotation() * local;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const Rect r = pixelRect();
    // An empty viewport answers 0 on that axis instead of dividing by zero.
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f,
            r.height > 0 ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

ViewDesc Camera::BuildView(glm::ivec2 screenSize) const {
    ViewDesc view;
    view.name = gameObject().name();
    view.camera = this;
    view.target = targetTexture.get();
    view.targetSize =
        targetTexture ? glm::ivec2(targetTexture->width(), targetTexture->height()) : screenSize;
    const Rect bottomLeft = PixelRectIn(view.targetSize);
    // Flips y to count from the top: on a target 600 high, a viewport filling the lower half has
    // yMax 300 and starts at 600 - 300 = 300.
    view.pixelRect = {bottomLeft.x, static_cast<float>(view.targetSize.y) - bottomLeft.yMax(),
                      bottomLeft.width, bottomLeft.height};
    view.clear =
        clearFlags == CameraClearFlags::SolidColor || clearFlags == CameraClearFlags::Skybox;
    view.background = backgroundColor;

    const Transform& t = transform();
    const glm::vec3 position = t.position();
    // Keeps the divisions by size below finite when it is zero or negative.
    const float size = orthographicSize > 0 ? orthographicSize : 1e-4f;
    const float halfWidth =
        size * (bottomLeft.height > 0 ? bottomLeft.width / bottomLeft.height : 1.0f);
    const float radians = glm::radians(t.eulerZ());
    const float c = std::cos(radians), s = std::sin(radians);
    // Pixel = viewport centre + scale · R(-θ) · (world - camera); glm matrices are column-major.
    const glm::vec2 scale{view.pixelRect.width / (2.0f * halfWidth),
                          -view.pixelRect.height / (2.0f * size)};
    const glm::vec2 centre{view.pixelRect.x + view.pixelRect.width * 0.5f,
                           view.pixelRect.y + view.pixelRect.height * 0.5f};
    const glm::mat3 rotate(c, -s, 0, s, c, 0, 0, 0, 1);
    const glm::mat3 toCamera(1, 0, 0, 0, 1, 0, -position.x, -position.y, 1);
    const glm::mat3 toPixels(scale.x, 0, 0, 0, scale.y, 0, centre.x, centre.y, 1);
    // Applied right to left: move the camera to the origin, undo its rotation, then scale and
    // centre. With size 5 and a viewport 600 high the scale is 60, so unrotated, a point 5 units
    // above the camera lands 300 pixels above the centre, on the top edge.
    view.viewToPixel = toPixels * rotate * toCamera;
    view.pixelsPerUnit = view.pixelRect.height / (2.0f * size);

    // The bounds are the upright box around the rotated view, so they can exceed what is visible:
    // half extents of 10 by 5 turned 45 degrees give about 10.6 both ways. The inverted start
    // values make the first corner set both limits.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec2 corner : {glm::vec2(-halfWidth, -size), glm::vec2(halfWidth, -size),
                                   glm::vec2(halfWidth, size), glm::vec2(-halfWidth, size)}) {
        const glm::vec2 w{position.x + c * corner.x - s * corner.y,
                          position.y + s * corner.x + c * corner.y};
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    view.bounds = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    return view;
}

} // namespace engine
