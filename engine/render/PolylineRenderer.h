#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/render/PolylineMesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// A renderer that draws a strip along points it computes: lines and trails. Bounds and drawing
// are shared; each kind only says where its points are.
class PolylineRenderer : public Renderer {
    ENGINE_OBJECT(PolylineRenderer)
public:
    bool GetBounds(Rect& bounds) const override;
    void Submit(RenderContext& context) const override;

protected:
    // The points in world space with their widths and colours (tint applied).
    virtual void BuildPoints(std::vector<PolylinePoint>& out, const Color& tint) const = 0;
    // Whether the strip closes back on its first point.
    virtual bool closesLoop() const { return false; }
};

} // namespace engine
