#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string_view>

#include "engine/core/Rect.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Image.h"

namespace engine {

class TextService;

// What the render system needs of a device. One frame is BeginFrame, then per pass
// BeginView / Draw... / EndView, then Present (at the end of the frame, so end-of-frame
// routines can still capture what was drawn).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual std::string_view name() const = 0;
    // Pixels of the play area (the letterboxed 9:16 region of a window).
    virtual glm::ivec2 screenSize() const = 0;
    // A window point (logical pixels from the top left, as SDL reports the mouse) to screen
    // pixels from the bottom left of the play area.
    virtual glm::vec2 WindowToScreen(glm::vec2 windowPoint) const {
        return {windowPoint.x, static_cast<float>(screenSize().y) - windowPoint.y};
    }
    // Text is laid out with this service (owned by the render system).
    virtual void SetTextService(TextService* /*text*/) {}
    // Whether draws must carry their vertices, indices and raster size. A backend that only
    // counts or records draws says no, and renderers skip building them; they still draw exactly
    // when they would have (a draw with nothing in it is left out either way).
    virtual bool needsGeometry() const { return true; }

    virtual void BeginFrame() = 0;
    virtual void BeginView(const ViewDesc& view) = 0;
    virtual void Draw(const DrawCommand& command) = 0;
    // In target pixels from the top left; nullopt draws to the whole viewport again.
    virtual void SetClipRect(const std::optional<Rect>& pixelRect) = 0;
    virtual void EndView() = 0;
    virtual void Present() = 0;

    // The frame last drawn (before or after its Present).
    virtual Image CaptureFrame() = 0;
};

} // namespace engine
