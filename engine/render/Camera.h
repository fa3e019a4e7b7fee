#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/log/EnumNames.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class LoadContext;

// [x, y, width, height].
void ReadValue(const nlohmann::json& value, Rect& out, LoadContext& ctx);

// Skybox clears like SolidColor (there is no sky in 2D); Depth and Nothing keep what the
// target holds, so a later camera draws over an earlier one.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
ENGINE_ENUM_NAMES(CameraClearFlags, Skybox, SolidColor, Depth, Nothing);

// An orthographic camera looking down +z at the XY plane. Enabled cameras draw every frame in
// ascending depth, each into its target texture or else the screen.
//
// Screen points are pixels from the bottom left of the camera's target (the play area for the
// screen); viewport points are 0..1 over the camera's rectangle; z is the distance in front
// of the camera.
//
// JSON fields: "orthographicSize", "depth", "cullingMask" (a layer mask), "backgroundColor",
// "clearFlags", "targetTexture" (see RenderTexture), "rect", "nearClipPlane", "farClipPlane".
class Camera final : public Behaviour {
    ENGINE_OBJECT(Camera)
public:
    // Half the visible height, in world units.
    float orthographicSize = 5.0f;
    float depth = 0.0f;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    Color backgroundColor{0.1922f, 0.302f, 0.4745f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    std::shared_ptr<RenderTexture> targetTexture;
    // Normalised viewport rectangle inside the target.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // The first enabled camera on an active object tagged "MainCamera" in the current world.
    static Camera* main();

    // Draws this camera's view now, into its target texture or the screen (needs the world's
    // RenderSystem; without one nothing happens).
    void Render();

    // Size of what the camera draws into: its target texture, else the screen (the world's
    // render system's, else the default 540 × 960).
    glm::ivec2 targetSize() const;
    // The viewport in target pixels from the bottom left.
    Rect pixelRect() const { return PixelRectIn(targetSize()); }
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    float aspect() const;

    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;

    // The pass description for drawing this camera onto a screen of `screenSize` (used when
    // the camera has no target texture).
    ViewDesc BuildView(glm::ivec2 screenSize) const;

private:
    Rect PixelRectIn(glm::ivec2 size) const;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
