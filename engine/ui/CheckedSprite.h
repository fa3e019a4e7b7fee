#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Sprite.h"

namespace engine {
class LoadContext;
}

namespace engine::ui {

// A sprite field of a UI element. It reads like any Sprite, except that a file which is missing
// or cannot be parsed fails the load (naming the data file and the JSON path) instead of
// drawing the placeholder: a screen must not ship with a hole in it.
class CheckedSprite : public Sprite {
public:
    CheckedSprite() = default;
    CheckedSprite(const Sprite& sprite) : Sprite(sprite) {}
    CheckedSprite& operator=(const Sprite& sprite) {
        Sprite::operator=(sprite);
        return *this;
    }
};

void ReadValue(const nlohmann::json& value, CheckedSprite& out, LoadContext& ctx);

} // namespace engine::ui
