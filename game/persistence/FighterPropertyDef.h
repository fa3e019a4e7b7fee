#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/ObjectMacros.h"
#include "engine/data/DataAsset.h"
#include "engine/render/Sprite.h"

namespace Vexa {

// A fighter property bought level by level ("hp", "atk", "satk", "ldp"); the Lua global
// "g_" + id carries the player's level of it.
class FighterPropertyDef final : public engine::DataAsset {
    ENGINE_OBJECT(FighterPropertyDef)
public:
    // The hangar's picture of the property.
    engine::Sprite sprite;
    // Not read.
    std::string fullName;
    std::string shortname;
    std::string desc;
    std::string id;
    // Highest level of the property.
    int maxLevel = 0;
    // Not read.
    engine::Color color = engine::Color::white;
    // The hangar's level bar.
    engine::Color highValueBGColor = engine::Color::white;
    engine::Color lowValueBGColor = engine::Color::white;
};

} // namespace Vexa
