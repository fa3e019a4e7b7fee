/*
 * Lists the fields through which a path asset and its points are read from data, and reports an
 * asset without control points once its field is read, naming that field as the place.
 */
#include "game/movement/PathData.h"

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
        .Field("name", &P::name);
}

void PathData::CheckNotEmpty(engine::LoadContext& ctx) {
    if (controlPoints.empty())
        ctx.FailAt(ctx.pointer() + "/controlPoints", "a path needs at least one control point");
}

} // namespace Vexa
