#include "game/movement/PathData.h"

#include <cmath>

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(PathData, engine::DataAsset, r) {
    r.Field("controlPoints", &PathData::controlPoints).AfterRead(&PathData::CheckNotEmpty);
}

ENGINE_REFLECT_RECORD(PathData::ControlPoint, r) {
    using P = PathData::ControlPoint;
    r.Field("pos", &P::pos)
        .Field("inTangent", &P::inTangent)
        .Field("outTangent", &P::outTangent)
        .Field("type", &P::type)
        .Field("name", &P::name)
        .AfterRead(&P::CheckFinite);
}

void PathData::CheckNotEmpty(engine::LoadContext& ctx) {
    if (controlPoints.empty())
        ctx.FailAt(ctx.pointer() + "/controlPoints", "a path needs at least one control point");
}

void PathData::ControlPoint::CheckFinite(engine::LoadContext& ctx) {
    const std::pair<const char*, const glm::vec2*> vectors[] = {
        {"pos", &pos}, {"inTangent", &inTangent}, {"outTangent", &outTangent}};
    for (const auto& [field, v] : vectors)
        if (!std::isfinite(v->x) || !std::isfinite(v->y))
            ctx.FailAt(ctx.pointer() + "/" + field, "must be finite numbers");
}

} // namespace Vexa
