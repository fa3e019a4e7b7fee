#pragma once

namespace engine {

// Anything a draw can sample: a sprite's picture or a render target. Sizes are in pixels.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

} // namespace engine
