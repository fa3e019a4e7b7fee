#pragma once

#include "engine/data/DataAsset.h"

namespace Vexa {

// Camera settings held by the game manager.
class CameraConfig final : public engine::DataAsset {
    ENGINE_OBJECT(CameraConfig)
public:
    // The narrowest width, in world units, the level camera may show on a narrow screen.
    float minVisibleWidth = 0;

    // There is no built-in default asset.
    static CameraConfig* GetDefault() { return nullptr; }
};

} // namespace Vexa
