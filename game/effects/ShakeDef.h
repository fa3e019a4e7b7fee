#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectMacros.h"
#include "engine/data/DataAsset.h"
#include "engine/log/EnumNames.h"

namespace Vexa {

// The haptic pulse fired with a camera shake.
enum class TapticStength : std::int32_t {
    none = 0,
    light = 1,
    medium = 2,
    heavy = 3,
    fighterDestroy = 4,
    lasting = 5,
};
ENGINE_ENUM_NAMES(TapticStength, none, light, medium, heavy, fighterDestroy, lasting);

// One named camera shake.
struct ShakeDesc {
    ENGINE_RECORD(ShakeDesc)
public:
    std::string name;
    // Initial velocity of the camera spring.
    float strength = 0;
    // Template data; the spring decides how the shake rings out.
    float frequency = 0;
    float duration = 0;
    TapticStength tapticStength = TapticStength::none;
};

// The shakes the level camera knows by name.
class ShakeDef final : public engine::DataAsset {
    ENGINE_OBJECT(ShakeDef)
public:
    std::vector<ShakeDesc> shakeDescs;

    // The first description with that name, or null.
    const ShakeDesc* Find(std::string_view name) const;
};

} // namespace Vexa
