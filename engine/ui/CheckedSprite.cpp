/*
 * Reads a sprite with the ordinary reader, then reports a load failure if its asset did not load.
 */
#include "engine/ui/CheckedSprite.h"

#include "engine/data/JsonValue.h"
#include "engine/data/LoadContext.h"
#include "engine/render/SpriteAsset.h"

namespace engine::ui {

void ReadValue(const nlohmann::json& value, CheckedSprite& out, LoadContext& ctx) {
    Sprite sprite;
    engine::ReadValue(value, sprite, ctx);
    // A sprite without an asset passes this check.
    if (const SpriteAsset* asset = sprite.asset(); asset && !asset->loaded())
        ctx.Fail("sprite '" + sprite.path() + "' cannot be loaded: " + asset->error());
    out = sprite;
}

} // namespace engine::ui
