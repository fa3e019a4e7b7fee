#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/DrawCommand.h"

namespace engine {

class Material;
class RenderBackend;
class RenderTexture;
class Sprite;
struct SpriteMeshParams;

// One pass in progress: the view it draws and the backend it draws with. Renderers fill the
// shared geometry buffers and hand commands over; overlay passes (screen space: pixels from
// the bottom left of the play area) use the Draw* helpers.
class RenderContext {
public:
    RenderContext(RenderBackend& backend, const ViewDesc& view, std::vector<Vertex>& vertices,
                  std::vector<int>& indices);

    const ViewDesc& view() const { return view_; }
    // Target pixels per view unit.
    float pixelsPerUnit() const { return view_.pixelsPerUnit; }

    // False when the backend only counts or records draws: commands then go without vertices,
    // indices and raster size (see RenderBackend::needsGeometry).
    bool needsGeometry() const { return needsGeometry_; }
    // Scratch geometry, emptied by ClearGeometry; a command's spans may point into it.
    std::vector<Vertex>& vertices() { return vertices_; }
    std::vector<int>& indices() { return indices_; }
    void ClearGeometry() {
        vertices_.clear();
        indices_.clear();
    }

    void Draw(const DrawCommand& command);
    std::size_t drawCount() const { return drawCount_; }
    // Draws the sprite `command` names laid out as `mesh` says, rasterised at `pixelScale`
    // target pixels per sprite pixel; nothing when the mesh has no area.
    void DrawSpriteMesh(DrawCommand& command, const SpriteMeshParams& mesh, float pixelScale);

    // Helpers in view units. A null material draws plainly.
    void DrawRect(const Rect& rect, const Color& color);
    // Sliced sprites keep their borders at `borderScale` view units per sprite pixel.
    void DrawSprite(const Sprite& sprite, const Rect& rect, const Color& color,
                    const Material* material = nullptr, bool sliced = false,
                    float borderScale = 1.0f);
    void DrawTexture(const RenderTexture& texture, const Rect& rect,
                     const Color& color = Color::white, const Rect& uv = {0, 0, 1, 1});
    // Anchored on `anchor`: horizontally by `alignment`, vertically on the block's centre.
    void DrawText(std::string_view text, glm::vec2 anchor, float fontSize, const Color& color,
                  TextAlignment alignment = TextAlignment::Center);
    // A view-space rectangle outside which nothing draws; nullopt lifts it.
    void SetClipRect(const std::optional<Rect>& rect);

private:
    RenderBackend& backend_;
    const ViewDesc& view_;
    std::vector<Vertex>& vertices_;
    std::vector<int>& indices_;
    bool needsGeometry_;
    std::size_t drawCount_ = 0;
};

} // namespace engine
