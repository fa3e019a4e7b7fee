#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

typedef struct _RsvgHandle RsvgHandle;

namespace engine {

// One SVG file, parsed once and rasterised on demand at whatever size a draw needs. Files are
// shared process-wide by resolved path. A file that is missing or malformed is reported once
// in the log, naming the file, and then stands in as a placeholder picture (a magenta and
// black checker with an X), so a broken asset is visible instead of silently absent.
class SpriteAsset final : public Texture {
public:
    ~SpriteAsset() override;
    SpriteAsset(const SpriteAsset&) = delete;
    SpriteAsset& operator=(const SpriteAsset&) = delete;

    // `path` is relative to the data root unless absolute. Never null.
    static std::shared_ptr<const SpriteAsset> Load(std::string_view path);
    // The folder relative sprite paths start from; by default VEXA_DATA_ROOT, else the
    // source tree's data/.
    static void SetDataRoot(std::filesystem::path root);
    static const std::filesystem::path& dataRoot();
    static std::filesystem::path Resolve(std::string_view path);
    // Forgets cached files (files in use stay alive with their holders).
    static void ClearCache();

    const std::filesystem::path& file() const { return file_; }
    // Unique for the run (an address can be reused once an asset is gone); keys caches.
    std::uint64_t serial() const { return serial_; }
    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    // Intrinsic size in pixels (the placeholder is 100 × 100).
    int width() const override { return width_; }
    int height() const override { return height_; }

    // The whole document stretched to `width` × `height`; the placeholder for a broken file.
    Image Rasterize(int width, int height) const;
    static Image Placeholder(int width, int height);

private:
    explicit SpriteAsset(std::filesystem::path file);

    std::filesystem::path file_;
    std::uint64_t serial_;
    RsvgHandle* handle_ = nullptr;
    std::string error_;
    int width_ = 100;
    int height_ = 100;
};

} // namespace engine
