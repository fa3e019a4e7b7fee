/*
 * Reads and writes pixels in a packed byte buffer and moves that buffer to and from files through
 * SDL surfaces. Rows are exactly width * 4 bytes with no padding, so pixel offsets build on row()
 * and pitch(). Load converts whatever it decodes to the same byte layout before copying it in.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Clamping comes first, so 1.5 gives 255 and -0.2 gives 0. Rounding is to the nearest step: 0.5 *
// 255 = 127.5 becomes 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void SetError(std::string* error, const std::filesystem::path& path, const char* what) {
    if (error)
        *error = "'" + path.string() + "': " + what;
}

} // namespace

// Negative sizes become 0. The buffer size is computed from the clamped members, which are
// declared before `pixels_` and therefore set first. The vector starts as zero bytes, so a clear
// fill needs no extra pass.
Image::Image(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    if (fill != Color::clear)
        Fill(fill);
}

Color Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return Color::clear;
    const std::uint8_t* p = row(y) + static_cast<std::size_t>(x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    std::uint8_t* p = row(y) + static_cast<std::size_t>(x) * 4;
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

void Image::Fill(const Color& color) {
    const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b),
                                  ToByte(color.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4)
        std::copy(rgba, rgba + 4, &pixels_[i]);
}

bool Image::SavePng(const std::filesystem::path& path, std::string* error) const {
    if (empty()) {
        SetError(error, path, "the image is empty");
        return false;
    }
    // The surface borrows `pixels_` instead of copying it, so freeing the surface leaves the
    // image's bytes alone. The const_cast is there for SDL's signature; saving only reads the
    // pixels.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(pixels_.data()), width_, height_, 32, static_cast<int>(pitch()),
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        SetError(error, path, SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.string().c_str()) == 0;
    if (!ok)
        SetError(error, path, IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

std::optional<Image> Image::Load(const std::filesystem::path& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) {
        SetError(error, path, IMG_GetError());
        return std::nullopt;
    }
    // RGBA32 means the bytes lie in memory as r, g, b, a on any endianness, which is the order
    // GetPixel and SetPixel index.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a separate surface, so the loaded one is released here, ahead of the
    // null check, and neither outcome leaks it.
    SDL_FreeSurface(loaded);
    if (!rgba) {
        SetError(error, path, SDL_GetError());
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // SDL may pad its rows, so the source steps by the surface's pitch while each copy takes just
    // the image's width * 4 bytes.
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, image.pitch(),
                    image.row(y));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace engine
