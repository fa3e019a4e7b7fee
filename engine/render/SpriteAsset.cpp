/*
 * Loads SVG files through librsvg, shares them by resolved path, and turns them into straight RGBA
 * images by way of a Cairo surface. Load() either returns the cached asset or constructs one,
 * which reads and parses the file at once; pixels are made later, per Rasterize() call, and are
 * not kept here. A file that fails to parse still yields an asset, and Rasterize() then answers
 * with the placeholder. The data root and the cache are process-wide, and changing the root leaves
 * assets already cached under their old full paths.
 */
#include "engine/render/SpriteAsset.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <librsvg/rsvg.h>
#include <unordered_map>

#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

std::filesystem::path& DataRootStorage() {
    static std::filesystem::path root = DefaultDataRoot();
    return root;
}

std::unordered_map<std::string, std::shared_ptr<const SpriteAsset>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const SpriteAsset>> cache;
    return cache;
}

// Takes ownership of the error: the message is copied before the GError is freed, and a null error
// gives a generic text.
std::string TakeError(GError* error) {
    std::string text = error && error->message ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return text;
}

} // namespace

void SpriteAsset::SetDataRoot(std::filesystem::path root) {
    DataRootStorage() = std::move(root);
}

const std::filesystem::path& SpriteAsset::dataRoot() {
    return DataRootStorage();
}

std::filesystem::path SpriteAsset::Resolve(std::string_view path) {
    std::filesystem::path p(path);
    return p.is_absolute() ? p : dataRoot() / p;
}

void SpriteAsset::ClearCache() {
    Cache().clear();
}

std::shared_ptr<const SpriteAsset> SpriteAsset::Load(std::string_view path) {
    std::filesystem::path file = Resolve(path);
    // Normalising lets spellings such as "a/../b.svg" and "b.svg" share one entry. It is purely
    // lexical, so two symlinked paths to one file remain separate assets.
    const std::string key = file.lexically_normal().string();
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::shared_ptr<const SpriteAsset> asset(new SpriteAsset(std::move(file)));
    // Broken files are cached too, so a bad path is read and logged once rather than at every
    // draw, and a repaired file is picked up only after ClearCache().
    cache.emplace(key, asset);
    return asset;
}

SpriteAsset::SpriteAsset(std::filesystem::path file) : file_(std::move(file)) {
    static std::uint64_t nextSerial = 0;
    // Serials start at 1, so 0 is not given to an asset until the counter wraps.
    serial_ = ++nextSerial;
    std::string readError;
    const std::optional<std::string> bytes = ReadFileText(file_, &readError);
    if (!bytes) {
        error_ = readError;
    } else {
        GError* gerror = nullptr;
        handle_ = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes->data()),
                                            bytes->size(), &gerror);
        if (!handle_)
            error_ = TakeError(gerror);
    }
    if (!handle_) {
        Log::Error("Cannot load sprite '{0}': {1}; drawing a placeholder", file_.string(), error_);
        return;
    }
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_, &w, &h)) {
        // Only a viewBox: its size counts as pixels.
        gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
        RsvgLength lw, lh;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle_, &hasWidth, &lw, &hasHeight, &lh, &hasViewBox,
                                             &viewBox);
        if (hasViewBox) {
            w = viewBox.width;
            h = viewBox.height;
        }
    }
    // Width and height change together or not at all: if either is below 1, the default 100 × 100
    // stays. Rasterize() divides by both, so they must never become zero.
    if (w >= 1 && h >= 1) {
        width_ = static_cast<int>(std::lround(w));
        height_ = static_cast<int>(std::lround(h));
    }
}

SpriteAsset::~SpriteAsset() {
    if (handle_)
        g_object_unref(handle_);
}

Image SpriteAsset::Rasterize(int width, int height) const {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!handle_)
        return Placeholder(width, height);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // Stretch the intrinsic canvas to the requested size, whatever the aspect ratio.
    cairo_scale(cr, static_cast<double>(width) / width_, static_cast<double>(height) / height_);
    // The viewport is in intrinsic units because the scale above already maps them to the target:
    // a 100-pixel-wide document drawn 200 wide gets a factor of 2.
    const RsvgRectangle viewport{0, 0, static_cast<double>(width_), static_cast<double>(height_)};
    GError* gerror = nullptr;
    const bool ok = rsvg_handle_render_document(handle_, cr, &viewport, &gerror);
    cairo_destroy(cr);
    // Cairo requires a flush before its pixel memory is read directly.
    cairo_surface_flush(surface);
    Image image(width, height);
    if (!ok) {
        Log::Error("Cannot draw sprite '{0}': {1}", file_.string(), TakeError(gerror));
        cairo_surface_destroy(surface);
        return Placeholder(width, height);
    }
    // Cairo keeps premultiplied native-endian ARGB words; images are straight RGBA bytes.
    const unsigned char* src = cairo_image_surface_get_data(surface);
    // The stride is in bytes and may include padding, so rows are stepped by it rather than by
    // width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(src + y * stride);
        std::uint8_t* out = image.row(y);
        for (int x = 0; x < width; ++x, out += 4) {
            const std::uint32_t argb = in[x];
            const std::uint32_t a = argb >> 24;
            // Skipping fully transparent pixels also keeps the division below from dividing by
            // zero.
            if (a == 0)
                continue;
            const auto unpremultiply = [a](std::uint32_t c) {
                // Adding a / 2 rounds to nearest: c = 64 with a = 128 gives (16320 + 64) / 128 =
                // 128. The cap holds a channel that exceeds its alpha to 255.
                return static_cast<std::uint8_t>(
                    std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            out[0] = unpremultiply((argb >> 16) & 0xFF);
            out[1] = unpremultiply((argb >> 8) & 0xFF);
            out[2] = unpremultiply(argb & 0xFF);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

Image SpriteAsset::Placeholder(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    Image image(width, height);
    const int cell = std::max(2, std::min(width, height) / 8);
    const float thickness = std::max(1.0f, std::min(width, height) / 16.0f);
    const float w = static_cast<float>(width - 1), h = static_cast<float>(height - 1);
    // Dividing by the diagonal's length turns the cross products below into pixel distances. At
    // 100 × 100, pixel (50, 40) lies about 7.1 and 6.4 from the diagonals, beyond the half
    // thickness of 3.125, so it shows the checker. The minimum of 1 avoids 0 / 0 for a
    // single-pixel image.
    const float length = std::max(1.0f, std::hypot(w, h));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Distance to each diagonal decides the X; the checker fills the rest.
            const float d1 = std::abs(h * x - w * y) / length;
            const float d2 = std::abs(h * x + w * y - w * h) / length;
            if (std::min(d1, d2) <= thickness * 0.5f)
                image.SetPixel(x, y, Color::white);
            else
                image.SetPixel(x, y, ((x / cell + y / cell) % 2) ? Color::black : Color::magenta);
        }
    return image;
}

} // namespace engine
