#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/ObjectMacros.h"
#include "engine/data/DataAsset.h"
#include "engine/log/EnumNames.h"

namespace engine {
class LoadContext;
}

namespace Vexa {

// The control points of a curve, shared by the master paths that refer to it. Each pair of
// neighbouring points is one cubic Hermite section; the handles are absolute positions.
class PathData final : public engine::DataAsset {
    ENGINE_OBJECT(PathData)
public:
    // `Action` drops the handles of the sections next to the point (a corner).
    enum class ContorlPointType { CurveControl = 0, Action = 1 };

    struct ControlPoint {
        ENGINE_RECORD(ControlPoint)
    public:
        // In the path's local frame (world coordinates for a world-space path).
        glm::vec2 pos{0.0f};
        // The handle shaping the section that arrives here.
        glm::vec2 inTangent{0.0f};
        // The handle shaping the section that leaves here.
        glm::vec2 outTangent{0.0f};
        ContorlPointType type = ContorlPointType::CurveControl;
        // A follower can jump to the point by this name.
        std::string name;
    };

    std::vector<ControlPoint> controlPoints;

private:
    // A path read from data has at least one point.
    void CheckNotEmpty(engine::LoadContext& ctx);
};

ENGINE_ENUM_NAMES(PathData::ContorlPointType, CurveControl, Action);

} // namespace Vexa
