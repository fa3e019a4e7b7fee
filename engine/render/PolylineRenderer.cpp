/*
 * Gives renderers that compute a strip of points their shared bounds and drawing. Both methods
 * call BuildPoints into the same per-thread scratch list, so its contents last only until the next
 * call on that thread.
 */
#include "engine/render/PolylineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_REFLECT(PolylineRenderer, Renderer, r) {}

namespace {
// Reused between draws so a frame of lines and trails allocates nothing once warmed up.
std::vector<PolylinePoint>& Scratch() {
    thread_local std::vector<PolylinePoint> points;
    return points;
}
} // namespace

bool PolylineRenderer::GetBounds(Rect& bounds) const {
    std::vector<PolylinePoint>& points = Scratch();
    // Bounds ignore colour, so any tint would do.
    BuildPoints(points, Color::white);
    // Looser than the test in Submit: two coincident points still yield a box here, and Submit
    // then drops them.
    return points.size() >= 2 && PolylineBounds(points, bounds);
}

void PolylineRenderer::Submit(RenderContext& context) const {
    DrawCommand command;
    command.kind = DrawKind::Solid;
    command.renderer = this;
    command.material = &material();
    command.look = MaterialLook::From(material());
    command.color = command.look.Apply(Color::white);
    std::vector<PolylinePoint>& points = Scratch();
    BuildPoints(points, command.color);
    // Tested before needsGeometry, so a backend that only counts draws sees the same ones as a
    // backend that needs vertices.
    if (!PolylineHasSegments(points))
        return;
    command.position = transform().position();
    if (context.needsGeometry()) {
        context.ClearGeometry();
        AppendPolyline(points, closesLoop(), context.vertices(), context.indices());
        command.vertices = context.vertices();
        command.indices = context.indices();
    }
    context.Draw(command);
}

} // namespace engine
