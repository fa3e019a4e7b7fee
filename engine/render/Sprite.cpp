#include "engine/render/Sprite.h"

#include "engine/data/DataStore.h"
#include "engine/data/FieldBound.h"
#include "engine/data/JsonValue.h"

namespace engine {

Sprite::Sprite(std::string path, float pixelsPerUnit)
    : pixelsPerUnit(pixelsPerUnit), path_(std::move(path)) {}

const SpriteAsset* Sprite::asset() const {
    // Asked for by every draw and every culling test: no copy of the shared pointer.
    if (!asset_ && !path_.empty())
        asset_ = SpriteAsset::Load(path_);
    return asset_.get();
}

std::shared_ptr<const SpriteAsset> Sprite::sharedAsset() const {
    asset();
    return asset_;
}

// Without an asset the size is zero, so callers should check before dividing by it.
glm::vec2 Sprite::pixelSize() const {
    const SpriteAsset* a = asset();
    return a ? glm::vec2(a->width(), a->height()) : glm::vec2(0.0f);
}

void ReadValue(const nlohmann::json& value, Sprite& out, LoadContext& ctx) {
    Sprite sprite;
    if (value.is_null()) {
        out = sprite;
        return;
    }
    std::string path;
    if (value.is_string()) {
        ReadValue(value, path, ctx);
    } else if (value.is_object()) {
        RejectUnknownKeys(value, {"path", "pixelsPerUnit", "pivot", "border"}, ctx);
        if (!ReadMember(value, "path", path, ctx))
            ctx.Fail("a sprite needs a \"path\"");
        ReadMember(value, "pixelsPerUnit", sprite.pixelsPerUnit, ctx);
        ReadMember(value, "pivot", sprite.pivot, ctx);
        ReadMember(value, "border", sprite.border, ctx);
        // Sizes in world units divide by it.
        auto at = ctx.Push("pixelsPerUnit");
        CheckBound(sprite.pixelsPerUnit, Above(0), ctx);
    } else {
        FailType(value, "a sprite path or {\"path\": ...}", ctx);
    }
    if (path.empty())
        ctx.Fail("a sprite path may not be empty");
    // The path stays as written (it names the sprite in draw records); the file is the one
    // under the data folder being loaded.
    const std::filesystem::path p(path);
    sprite.asset_ = SpriteAsset::Load((p.is_absolute() ? p : ctx.store().root() / p).string());
    sprite.path_ = std::move(path);
    out = std::move(sprite);
}

} // namespace engine
