/*
 * Registers the fields of a fighter property's definition with the engine's reflection. The `id`
 * read here is the name that the player's stored property entries are matched against, and
 * `maxLevel` is the bound for their values.
 */
#include "game/persistence/FighterPropertyDef.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(FighterPropertyDef, engine::DataAsset, r) {
    r.Field("sprite", &FighterPropertyDef::sprite)
        .Field("fullName", &FighterPropertyDef::fullName)
        .Field("shortname", &FighterPropertyDef::shortname)
        .Field("desc", &FighterPropertyDef::desc)
        .Field("id", &FighterPropertyDef::id)
        .Field("maxLevel", &FighterPropertyDef::maxLevel)
        .Field("color", &FighterPropertyDef::color)
        .Field("highValueBGColor", &FighterPropertyDef::highValueBGColor)
        .Field("lowValueBGColor", &FighterPropertyDef::lowValueBGColor);
}

} // namespace Vexa
