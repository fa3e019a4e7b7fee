#pragma once

#include <glm/glm.hpp>
#include <span>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/log/EnumNames.h"
#include "engine/render/MaterialLook.h"

namespace engine {

class Camera;
class Material;
class Renderer;
class RenderTexture;
class Texture;

enum class TextAlignment { Left, Center, Right };
ENGINE_ENUM_NAMES(TextAlignment, Left, Center, Right);

// Sprite: triangles sampling a SpriteAsset. Solid: untextured triangles (lines, trails,
// rectangles). Disc: triangles sampling the built-in soft dot (particles without a sprite).
// Texture: triangles sampling a RenderTexture. Text: a text block laid out by the backend.
enum class DrawKind { Sprite, Solid, Disc, Texture, Text };
ENGINE_ENUM_NAMES(DrawKind, Sprite, Solid, Disc, Texture, Text);

struct Vertex {
    glm::vec2 position{0.0f}; // view units
    Color color = Color::white;
    glm::vec2 uv{0.0f}; // 0..1, v down from the top of the picture
};

// Where one pass draws: a camera's view of the world, or the screen for overlays.
struct ViewDesc {
    // The camera object's name, "" for overlays; draw records carry it.
    std::string_view name;
    const Camera* camera = nullptr;
    // Null: the screen.
    RenderTexture* target = nullptr;
    glm::ivec2 targetSize{0};
    // Viewport inside the target, in pixels from the top left.
    Rect pixelRect;
    bool clear = false;
    Color background = Color::black;
    // View units to target pixels (top-left origin, y down).
    glm::mat3 viewToPixel{1.0f};
    float pixelsPerUnit = 1.0f;
    // What the view shows, as an axis-aligned rectangle in view units (for culling).
    Rect bounds;
};

// One primitive handed to a backend. Spans and the text view live only during the call.
struct DrawCommand {
    DrawKind kind = DrawKind::Solid;
    // The renderer drawn, null for overlay draws.
    const Renderer* renderer = nullptr;
    const Material* material = nullptr;
    MaterialLook look;
    // The draw's colour after tint and opacity, and where its source stands (view units).
    Color color = Color::white;
    glm::vec3 position{0.0f};
    // Sprite: a SpriteAsset, and its path as the data wrote it; Texture: a RenderTexture.
    const Texture* texture = nullptr;
    std::string_view spritePath;
    // Sprite: the pixel size to rasterise the picture at.
    glm::ivec2 rasterSize{0};
    std::span<const Vertex> vertices;
    // Triangles, three indices each.
    std::span<const int> indices;
    // Text: a font `fontSize` view units high, anchored at `position` (horizontally by
    // `alignment`, vertically on the block's centre), laid along `axisX`/`axisY` (view units
    // per text unit right and up).
    std::string_view text;
    float fontSize = 0.0f;
    TextAlignment alignment = TextAlignment::Center;
    glm::vec2 axisX{1.0f, 0.0f};
    glm::vec2 axisY{0.0f, 1.0f};
};

} // namespace engine
