/*
 * Holds an off-screen target's size and format, plus storage that a backend attaches through
 * SetNative and that ReadPixels reads back. The storage is mutable, so a backend can attach it to
 * a const texture. ReadValue builds new targets from JSON.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/data/JsonValue.h"

namespace engine {

// Sizes below 1 are raised to 1, so width 0 gives a one-pixel-wide texture.
RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), depth_(depth), format_(format) {}

RenderTexture::~RenderTexture() = default;

// Replaces and destroys earlier storage. Passing null also clears the owner, so no stale owner
// remains without storage.
void RenderTexture::SetNative(const void* owner, std::unique_ptr<Native> native) const {
    native_ = std::move(native);
    nativeOwner_ = native_ ? owner : nullptr;
}

Image RenderTexture::ReadPixels() const {
    Image image = native_ && native_->alive() ? native_->Read() : Image(width_, height_);
    if (image.empty())
        image = Image(width_, height_);
    // Pixels are four bytes with alpha last: for x = 2 the byte set is 11.
    if (format_ == RenderTextureFormat::RGB24)
        for (int y = 0; y < image.height(); ++y) {
            std::uint8_t* p = image.row(y);
            for (int x = 0; x < image.width(); ++x)
                p[x * 4 + 3] = 255;
        }
    return image;
}

bool RenderTexture::SavePng(const std::filesystem::path& path, std::string* error) const {
    return ReadPixels().SavePng(path, error);
}

void ReadValue(const nlohmann::json& value, std::shared_ptr<RenderTexture>& out, LoadContext& ctx) {
    if (value.is_null()) {
        out.reset();
        return;
    }
    ExpectObject(value, ctx);
    RejectUnknownKeys(value, {"width", "height", "depth", "format"}, ctx);
    int width = 0, height = 0, depth = 0;
    RenderTextureFormat format = RenderTextureFormat::ARGB32;
    if (!ReadMember(value, "width", width, ctx) || !ReadMember(value, "height", height, ctx))
        ctx.Fail("a render texture needs \"width\" and \"height\"");
    // Checked here because the constructor would quietly raise small sizes and sets no upper
    // limit.
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        ctx.Fail("render texture sizes run from 1 to 8192 pixels");
    ReadMember(value, "depth", depth, ctx);
    ReadMember(value, "format", format, ctx);
    out = RenderTexture::Create(width, height, depth, format);
}

} // namespace engine
