#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/render/SpriteAsset.h"

namespace engine {

class LoadContext;

// A picture to draw: an SVG file plus how it maps to world units. Sprites are values; copies
// share the parsed file.
//
// JSON: "sprites/enemies/drone.svg", or
//   {"path": "sprites/ui/panel.svg", "pixelsPerUnit": 100, "pivot": [0.5, 0.5],
//    "border": [left, bottom, right, top]}   (border in pixels, for sliced drawing)
class Sprite {
public:
    Sprite() = default;
    explicit Sprite(std::string path, float pixelsPerUnit = 100.0f);

    const std::string& path() const { return path_; }
    bool empty() const { return path_.empty(); }
    explicit operator bool() const { return !empty(); }

    float pixelsPerUnit = 100.0f;
    // Normalised: (0, 0) the lower left corner, (0.5, 0.5) the centre.
    glm::vec2 pivot{0.5f, 0.5f};
    // Pixels kept unstretched on each edge when drawn sliced: left, bottom, right, top.
    glm::vec4 border{0.0f};

    // The parsed file, loaded at first use; null for an empty sprite.
    const SpriteAsset* asset() const;
    std::shared_ptr<const SpriteAsset> sharedAsset() const;
    // Pixel size of the picture and its size in world units.
    glm::vec2 pixelSize() const;
    glm::vec2 size() const { return pixelSize() / pixelsPerUnit; }

    friend bool operator==(const Sprite& a, const Sprite& b) {
        return a.path_ == b.path_ && a.pixelsPerUnit == b.pixelsPerUnit && a.pivot == b.pivot &&
               a.border == b.border;
    }

private:
    friend void ReadValue(const nlohmann::json& value, Sprite& out, LoadContext& ctx);

    std::string path_;
    mutable std::shared_ptr<const SpriteAsset> asset_;
};

// Loads the file at once, so a broken one is reported while the data loads.
void ReadValue(const nlohmann::json& value, Sprite& out, LoadContext& ctx);

} // namespace engine
