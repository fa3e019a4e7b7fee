/*
 * Draws frames through SDL, into a window or an off-screen surface. A frame runs BeginFrame, then
 * BeginView, Draw calls and EndView for each pass, then Present. Passes without a target draw into
 * an intermediate screen texture of the play area's size, which Present copies to the output, with
 * black bars where the shapes differ. Sprite and text pictures are rasterised on first use and
 * cached; each use stamps the frame number, and Present periodically evicts idle ones. Render
 * targets reach the backend through a weak reference, so they may outlive it.
 */
#include "engine/render/sdl/SdlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/TextService.h"
#include "engine/render/sdl/SdlWindow.h"

namespace engine {

namespace {

// Unused cached pictures are dropped after this many frames.
constexpr std::int64_t kSpriteIdleFrames = 600;
// Each distinct string has its own entry, so a label that keeps changing leaves old pictures
// behind until this limit drops them.
constexpr std::int64_t kTextIdleFrames = 120;
// Eviction runs on frame numbers divisible by this, so a sprite last used in frame 100 goes in
// frame 720, the first check that finds it idle for more than 600 frames.
constexpr std::int64_t kEvictEvery = 60;
constexpr int kDiscSize = 64;
// Larger text is rasterised at this size and stretched by DrawText, which bounds the font size
// asked of the text service.
constexpr int kMaxTextPixels = 512;
// SDL's own pixel layout: its software blitters have fast paths for it, and GPU drivers
// take it as is.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// Rounds to the nearest step, so 0.5 becomes 128. The clamp keeps tints above 1 from wrapping
// around in the byte.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Rectangles that do not meet give a zero-sized one at a's corner.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out))
        return {a.x, a.y, 0, 0};
    return out;
}

// Rounds the edges, not the size, so rectangles sharing an edge neither overlap nor leave a gap:
// 0..10.4 and 10.4..20 become 0..10 and 10..20. A reversed rectangle comes out with size 0.
SDL_Rect ToPixels(const Rect& r) {
    const int x0 = static_cast<int>(std::lround(r.xMin())),
              y0 = static_cast<int>(std::lround(r.yMin()));
    const int x1 = static_cast<int>(std::lround(r.xMax())),
              y1 = static_cast<int>(std::lround(r.yMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Fully transparent pixels take a neighbour's colour, so filtering at the edges of a shape
// blends toward the shape's own colour instead of toward black.
void BleedEdges(Image& image) {
    const Image source = image;
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
        std::uint8_t* out = image.row(y);
        for (int x = 0; x < w; ++x) {
            if (out[x * 4 + 3] != 0)
                continue;
            // Tried right, left, below, above; the first neighbour that is not fully transparent
            // gives its colour. Alpha stays 0, so a filled pixel is no source for others and
            // colour spreads one pixel outward.
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                const std::uint8_t* n = source.row(ny) + nx * 4;
                if (n[3] == 0)
                    continue;
                std::copy_n(n, 3, out + x * 4);
                break;
            }
        }
    }
}

// An empty image counts as not opaque, so it does not qualify for drawing without blending.
bool IsOpaque(const Image& image) {
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* p = image.row(y);
        for (int x = 0; x < image.width(); ++x)
            if (p[x * 4 + 3] != 255)
                return false;
    }
    return !image.empty();
}

} // namespace

// The link between the backend and its render targets. The backend holds the owning reference and
// targets keep weak ones, so an expired pointer tells a target that the renderer and its textures
// are gone.
struct SdlRenderBackend::Device {
    SdlRenderBackend* backend = nullptr;
    std::size_t liveTargets = 0;
    Image Read(SDL_Texture* texture, int width, int height) const {
        return backend ? backend->ReadTexture(texture, width, height) : Image(width, height);
    }
};

namespace {

// Owns one render target's texture on behalf of a RenderTexture. Destroying the texture is left to
// whichever goes first: this object while the device lives, otherwise SDL with the renderer.
// Reading after that gives a blank image of the same size.
class SdlTarget final : public RenderTexture::Native {
public:
    SdlTarget(std::shared_ptr<SdlRenderBackend::Device> device, SDL_Texture* texture, int width,
              int height)
        : device_(device), texture_(texture), width_(width), height_(height) {
        ++device->liveTargets;
    }
    ~SdlTarget() override {
        // With the device gone, SDL already freed the texture along with its renderer.
        if (auto device = device_.lock()) {
            SDL_DestroyTexture(texture_);
            --device->liveTargets;
        }
    }
    Image Read() const override {
        if (auto device = device_.lock())
            return device->Read(texture_, width_, height_);
        return Image(width_, height_);
    }
    bool alive() const override { return !device_.expired(); }
    SDL_Texture* texture() const { return texture_; }

private:
    std::weak_ptr<SdlRenderBackend::Device> device_;
    SDL_Texture* texture_;
    int width_;
    int height_;
};

} // namespace

// The fields are mixed in one after another with shifts, so swapping width and height changes the
// hash; a plain xor would make 64x32 and 32x64 of one sprite collide.
std::size_t SdlRenderBackend::SpriteKeyHash::operator()(const SpriteKey& k) const {
    std::size_t h = std::hash<std::uint64_t>{}(k.serial);
    h ^= std::hash<int>{}(k.width) + 0x9e3779b9 + (h << 6) + (h >> 2);
    h ^= std::hash<int>{}(k.height) + 0x9e3779b9 + (h << 6) + (h >> 2);
    return h;
}

// Returns null when no window opens or neither renderer can be made; a window already open is then
// closed by its unique_ptr. The configured width and height also fix the shape of the play area,
// which stays the same when the window is resized.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateWindowed(const RenderConfig& config,
                                                                   std::function<void()> onQuit) {
    std::string error;
    auto window =
        SdlWindow::Open(config.title, {config.width, config.height}, std::move(onQuit), &error);
    if (!window) {
        Log::Info("SDL cannot open a window: {0}", error);
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window->handle(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        Log::Warning("No accelerated renderer ({0}); drawing with the software renderer",
                     SDL_GetError());
        renderer = SDL_CreateRenderer(window->handle(), -1,
                                      SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) {
        Log::Error("SDL cannot draw into the window: {0}", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(
        renderer, std::move(window), nullptr,
        {static_cast<float>(config.width), static_cast<float>(config.height)}));
}

// The software renderer draws into the surface without owning it, so the surface is freed here on
// failure and by the destructor otherwise. The play area takes the shape of the whole surface, so
// there are no bars.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, kTextureFormat);
    if (!surface) {
        Log::Error("Cannot make an off-screen surface: {0}", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error("Cannot make the software renderer: {0}", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderBackend>(
        new SdlRenderBackend(renderer, nullptr, surface, glm::vec2(size)));
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, std::unique_ptr<SdlWindow> window,
                                   SDL_Surface* surface, glm::vec2 aspect)
    : renderer_(renderer), window_(std::move(window)), surface_(surface),
      device_(std::make_shared<Device>()), aspect_(aspect) {
    device_->backend = this;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name)
        driverName_ = info.name;
    // Gives output_ and letterbox_ usable values before the first BeginFrame, for callers such as
    // WindowToScreen.
    UpdateLayout();
}

// The order matters. Cached textures go while the renderer exists, and the device is reset before
// the renderer dies: SDL frees the remaining textures with the renderer, and a target destroyed
// later must not free its own again. The window and the surface go last because the renderer draws
// into them.
SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [key, entry] : sprites_)
        Release(entry);
    for (auto& [size, cache] : texts_)
        for (auto& [text, entry] : cache)
            if (entry.texture)
                SDL_DestroyTexture(entry.texture);
    if (disc_)
        SDL_DestroyTexture(disc_);
    if (screen_)
        SDL_DestroyTexture(screen_);
    // Render targets still held elsewhere see the device gone and leave their textures to SDL.
    device_->backend = nullptr;
    device_.reset();
    SDL_DestroyRenderer(renderer_);
    window_.reset();
    if (surface_)
        SDL_FreeSurface(surface_);
}

SDL_Window* SdlRenderBackend::sdlWindow() const {
    return window_ ? window_->handle() : nullptr;
}

std::size_t SdlRenderBackend::cachedTextCount() const {
    std::size_t count = 0;
    for (const auto& [size, cache] : texts_)
        count += cache.size();
    return count;
}

std::size_t SdlRenderBackend::liveTargetCount() const {
    return device_->liveTargets;
}

// Tries the full output width first and falls back to the full height. For a 540:960 shape in a
// 1000x800 output, full width would need a height of 1778, so the height becomes 800, the width
// 450 and the left bar 275 pixels.
void SdlRenderBackend::UpdateLayout() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    output_ = {std::max(w, 1), std::max(h, 1)};
    // The largest rectangle of the play area's shape, centred.
    const float aspect = aspect_.y > 0 ? aspect_.x / aspect_.y : 9.0f / 16.0f;
    int lw = output_.x, lh = static_cast<int>(std::lround(output_.x / aspect));
    if (lh > output_.y) {
        lh = output_.y;
        lw = static_cast<int>(std::lround(output_.y * aspect));
    }
    lw = std::max(lw, 1);
    lh = std::max(lh, 1);
    letterbox_ = {(output_.x - lw) / 2, (output_.y - lh) / 2, lw, lh};
}

// Converts window units to output pixels, then to play-area pixels with y running up from its
// bottom edge. With a 500x400 window on the 1000x800 output above, (250, 100) becomes (500, 200)
// and then (225, 600). Points on the bars are not clamped, so the result can be negative or beyond
// the play area.
glm::vec2 SdlRenderBackend::WindowToScreen(glm::vec2 windowPoint) const {
    glm::vec2 scale{1.0f};
    if (window_) {
        const glm::ivec2 logical = window_->logicalSize();
        if (logical.x > 0 && logical.y > 0)
            scale = glm::vec2(output_) / glm::vec2(logical);
    }
    const glm::vec2 drawable = windowPoint * scale;
    return {drawable.x - static_cast<float>(letterbox_.x),
            static_cast<float>(letterbox_.h) - (drawable.y - static_cast<float>(letterbox_.y))};
}

// Remade when the letterbox changes size, so the frame is copied to the output one pixel to one.
// After a failure screen_ is null and the next call tries again.
SDL_Texture* SdlRenderBackend::ScreenTarget() {
    if (screen_ && screenSize_ == glm::ivec2(letterbox_.w, letterbox_.h))
        return screen_;
    if (screen_)
        SDL_DestroyTexture(screen_);
    screenSize_ = {letterbox_.w, letterbox_.h};
    screen_ = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, screenSize_.x,
                                screenSize_.y);
    if (!screen_) {
        Log::Error("Cannot make the screen target: {0}", SDL_GetError());
        return nullptr;
    }
    // Copied to the window as it is: the frame is opaque.
    SDL_SetTextureBlendMode(screen_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(screen_, SDL_ScaleModeLinear);
    return screen_;
}

// The texture is made on first use and stored in the target under this device's address. The
// static_cast relies on that: what is found under this key must be the SdlTarget that SetNative
// stored below. Returns null when SDL cannot make the texture.
SDL_Texture* SdlRenderBackend::TargetTexture(const RenderTexture& target) {
    if (auto* native = static_cast<SdlTarget*>(target.native(device_.get()));
        native && native->alive())
        return native->texture();
    SDL_Texture* texture = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET,
                                             target.width(), target.height());
    if (!texture) {
        Log::Error("Cannot make a {0}x{1} render target: {2}", target.width(), target.height(),
                   SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // A new target starts transparent.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, texture);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
    // This can run in the middle of a pass, when a draw samples a new target, so the pass gets its
    // clip back along with its target.
    if (view_)
        ApplyClip();
    target.SetNative(device_.get(), std::make_unique<SdlTarget>(device_, texture, target.width(),
                                                                target.height()));
    return texture;
}

// Converts from RGBA bytes to the texture format through upload_, a buffer reused between calls;
// SDL_UpdateTexture copies out of it. One pitch serves both sides because both formats take four
// bytes per pixel. Returns null for an empty image or a failure, and the caller owns the texture.
SDL_Texture* SdlRenderBackend::Upload(const Image& image) {
    if (image.empty())
        return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC,
                                             image.width(), image.height());
    if (!texture) {
        Log::Error("Cannot make a {0}x{1} texture: {2}", image.width(), image.height(),
                   SDL_GetError());
        return nullptr;
    }
    upload_.resize(image.byteSize());
    const int pitch = static_cast<int>(image.pitch());
    SDL_ConvertPixels(image.width(), image.height(), SDL_PIXELFORMAT_RGBA32, image.data(), pitch,
                      kTextureFormat, upload_.data(), pitch);
    SDL_UpdateTexture(texture, nullptr, upload_.data(), pitch);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

// Each sprite is cached once per raster size, along with a surface copy of the picture from which
// Fitted makes exact sizes. A failed upload is cached too, with a null base, so it is not retried
// on each draw but only after eviction. The stamp on each call keeps a sprite in use from being
// evicted.
SdlRenderBackend::SpriteEntry* SdlRenderBackend::SpriteTextures(const SpriteAsset& asset,
                                                                glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    const SpriteKey key{asset.serial(), size.x, size.y};
    auto it = sprites_.find(key);
    if (it == sprites_.end()) {
        Image image = asset.Rasterize(size.x, size.y);
        BleedEdges(image);
        SpriteEntry entry{Upload(image)};
        entry.opaque = IsOpaque(image);
        entry.source =
            SDL_CreateRGBSurfaceWithFormat(0, image.width(), image.height(), 32, kTextureFormat);
        if (entry.source)
            SDL_ConvertPixels(image.width(), image.height(), SDL_PIXELFORMAT_RGBA32, image.data(),
                              static_cast<int>(image.pitch()), kTextureFormat, entry.source->pixels,
                              entry.source->pitch);
        it = sprites_.emplace(key, entry).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

// Makes the pictures that Draw lays over a sprite for flash and desaturation, on first need, and
// keeps them in the entry. Alpha is untouched, so they match the sprite's shape. Grey is a
// weighted sum of the channels: pure red (255, 0, 0) gives 0.299 * 255, rounded to 76.
SDL_Texture* SdlRenderBackend::Variant(const SpriteAsset& asset, glm::ivec2 size,
                                       SpriteEntry& entry, bool white) {
    SDL_Texture*& slot = white ? entry.white : entry.grey;
    if (slot)
        return slot;
    Image image = asset.Rasterize(std::max(size.x, 1), std::max(size.y, 1));
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* p = image.row(y);
        for (int x = 0; x < image.width(); ++x, p += 4) {
            if (white) {
                p[0] = p[1] = p[2] = 255;
            } else {
                const auto grey = static_cast<std::uint8_t>(
                    std::lround(0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]));
                p[0] = p[1] = p[2] = grey;
            }
        }
    }
    BleedEdges(image);
    slot = Upload(image);
    return slot;
}

// A white disc that fades from the centre to its rim, made once and stretched for each use. d is
// the distance of the pixel's centre from the middle as a share of the radius: at d = 0.5 alpha is
// 0.5 to the power 0.75, about 0.59, and from d = 1 on it is 0.
SDL_Texture* SdlRenderBackend::DiscTexture() {
    if (disc_)
        return disc_;
    Image image(kDiscSize, kDiscSize);
    const float r = kDiscSize * 0.5f;
    for (int y = 0; y < kDiscSize; ++y)
        for (int x = 0; x < kDiscSize; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            const float a = std::pow(std::clamp(1.0f - d, 0.0f, 1.0f), 0.75f);
            image.SetPixel(x, y, {1.0f, 1.0f, 1.0f, a});
        }
    BleedEdges(image);
    disc_ = Upload(image);
    return disc_;
}

// One cache per size and alignment, keyed size * 4 + alignment, which stays unique as long as the
// alignment's value is below 4. Text that gave no picture is cached with a null texture, so it is
// not rendered again on each draw; callers must check for that.
const SdlRenderBackend::TextEntry*
SdlRenderBackend::TextTexture(std::string_view text, int pixelSize, TextAlignment alignment) {
    TextCache& cache = texts_[pixelSize * 4 + static_cast<int>(alignment)];
    auto it = cache.find(text);
    if (it == cache.end()) {
        TextEntry entry;
        if (text_) {
            const Image image = text_->Render(text, pixelSize, alignment);
            entry.texture = Upload(image);
            entry.size = {image.width(), image.height()};
        }
        it = cache.emplace(std::string(text), entry).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

// Events are pumped before the layout is measured, so a resize takes effect in the same frame. The
// black clear is only noted here, since a pass may make it unnecessary.
void SdlRenderBackend::BeginFrame() {
    ++frame_;
    if (window_)
        window_->PumpEvents();
    UpdateLayout();
    screenClearPending_ = ScreenTarget() != nullptr;
}

// Clears the screen texture at most once per frame, just before something needs its contents. It
// removes the clip so the clear reaches every pixel, so a caller that goes on drawing a pass must
// set its clip again.
void SdlRenderBackend::ClearScreenIfPending() {
    if (!screenClearPending_)
        return;
    screenClearPending_ = false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, screen_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
}

// Keeps a copy of the view, so view_ stays valid after the caller's own description is gone. The
// pass is confined to its pixel rectangle cut to the target, and a clip set during an earlier pass
// is dropped.
void SdlRenderBackend::BeginView(const ViewDesc& view) {
    viewCopy_ = view;
    view_ = &viewCopy_;
    passTarget_ = view.target ? TargetTexture(*view.target) : ScreenTarget();
    SDL_SetRenderTarget(renderer_, passTarget_);
    SDL_RenderSetViewport(renderer_, nullptr);
    const glm::ivec2 size =
        view.target ? glm::ivec2(view.target->width(), view.target->height()) : screenSize_;
    viewportClip_ = Intersect(ToPixels(view.pixelRect), {0, 0, size.x, size.y});
    userClip_.reset();
    // A clearing pass that fills the whole screen overwrites every pixel, which makes the pending
    // black clear redundant.
    const bool coversScreen = !view.target && view.clear && viewportClip_.x == 0 &&
                              viewportClip_.y == 0 && viewportClip_.w == screenSize_.x &&
                              viewportClip_.h == screenSize_.y;
    if (coversScreen)
        screenClearPending_ = false;
    else if (!view.target)
        ClearScreenIfPending();
    // Set only now because ClearScreenIfPending may just have removed the clip.
    ApplyClip();
    if (view.clear) {
        const Color c = view.background;
        // The screen is opaque; a render target keeps the background's alpha.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b),
                               view.target ? ToByte(c.a) : 255);
        SDL_RenderFillRect(renderer_, &viewportClip_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::ApplyClip() {
    const SDL_Rect clip = userClip_ ? Intersect(viewportClip_, *userClip_) : viewportClip_;
    SDL_RenderSetClipRect(renderer_, &clip);
}

// The given rectangle can only narrow the pass's own area, never widen it. Without a value the
// whole area is open again.
void SdlRenderBackend::SetClipRect(const std::optional<Rect>& pixelRect) {
    if (pixelRect)
        userClip_ = ToPixels(*pixelRect);
    else
        userClip_.reset();
    if (view_)
        ApplyClip();
}

void SdlRenderBackend::EndView() {
    view_ = nullptr;
    passTarget_ = nullptr;
}

// Gives the sprite's picture stretched in software to the exact pixel size, or null when it
// already has that size or the stretch fails; the caller then keeps the base texture. The entry
// has a fixed set of slots, and a new size replaces the least recently used one.
SDL_Texture* SdlRenderBackend::Fitted(SpriteEntry& sprite, glm::ivec2 size, SDL_Texture* base) {
    if (!sprite.source || size.x < 1 || size.y < 1 ||
        size == glm::ivec2(sprite.source->w, sprite.source->h))
        return nullptr;
    auto fit = std::find_if(sprite.fitted.begin(), sprite.fitted.end(),
                            [&](const SpriteEntry::Fit& f) { return f.texture && f.size == size; });
    if (fit == sprite.fitted.end()) {
        fit = std::min_element(sprite.fitted.begin(), sprite.fitted.end(),
                               [](const SpriteEntry::Fit& a, const SpriteEntry::Fit& b) {
                                   return a.lastUsed < b.lastUsed;
                               });
        if (fit->texture)
            SDL_DestroyTexture(fit->texture);
        // Nulled at once, so a failure below leaves an empty slot and not a dangling texture for
        // Release to destroy again.
        fit->texture = nullptr;
        fit->size = size;
        SDL_Surface* stretched =
            SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, kTextureFormat);
        if (stretched && SDL_SoftStretchLinear(sprite.source, nullptr, stretched, nullptr) == 0) {
            fit->texture = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC,
                                             size.x, size.y);
            if (fit->texture)
                SDL_UpdateTexture(fit->texture, nullptr, stretched->pixels, stretched->pitch);
        }
        if (stretched)
            SDL_FreeSurface(stretched);
        if (!fit->texture)
            return nullptr;
    }
    fit->lastUsed = frame_;
    // The copy must blend like the base, whose mode ChooseBlend has just set for this draw.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(base, &blend);
    SDL_SetTextureBlendMode(fit->texture, blend);
    return fit->texture;
}

// Plain copying replaces blending only where no pixel could show what lies beneath: an opaque
// picture, every vertex at full alpha, and a pass into the screen texture. The mode is set on each
// draw because the same cached texture may be drawn faded next time.
void SdlRenderBackend::ChooseBlend(SDL_Texture* texture, bool opaqueTexture) {
    bool opaque = opaqueTexture && passTarget_ == screen_;
    for (std::size_t i = 0; opaque && i < scratch_.size(); ++i)
        opaque = scratch_[i].color.a == 255;
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// Transforms the vertices into target pixels in scratch_, which ChooseBlend and DrawAsCopy then
// read, so it must be filled first. Without tint the vertex colour is replaced by white and only
// its alpha kept. Draws nothing outside a view.
void SdlRenderBackend::DrawTriangles(SDL_Texture* texture, const DrawCommand& command,
                                     float alphaScale, bool tint, SpriteEntry* sprite) {
    if (!view_ || command.indices.empty())
        return;
    const glm::mat3& m = view_->viewToPixel;
    scratch_.resize(command.vertices.size());
    for (std::size_t i = 0; i < command.vertices.size(); ++i) {
        const Vertex& v = command.vertices[i];
        const glm::vec3 p = m * glm::vec3(v.position, 1.0f);
        const Color c = tint ? v.color : Color(1.0f, 1.0f, 1.0f, v.color.a);
        scratch_[i] = {{p.x, p.y},
                       {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * alphaScale)},
                       {v.uv.x, v.uv.y}};
    }
    // Comes before DrawAsCopy, since Fitted takes over the blend mode set here.
    if (texture)
        ChooseBlend(texture, sprite && sprite->opaque);
    if (texture && DrawAsCopy(texture, command.indices, sprite))
        return;
    SDL_RenderGeometry(renderer_, texture, scratch_.data(), static_cast<int>(scratch_.size()),
                       command.indices.data(), static_cast<int>(command.indices.size()));
}

// Returns false, having drawn nothing, when the shape does not qualify; DrawTriangles then draws
// the triangles.
bool SdlRenderBackend::DrawAsCopy(SDL_Texture* texture, std::span<const int> indices,
                                  SpriteEntry* sprite) {
    // One upright rectangle of one colour showing the whole picture: a scaled (maybe mirrored)
    // copy, which the software renderer blits several times faster than it fills triangles.
    // Turned pictures stay triangles: its turned copies are slower still.
    if (scratch_.size() != 4 || indices.size() != 6)
        return false;
    const SDL_Vertex* v = scratch_.data();
    for (int i = 1; i < 4; ++i)
        if (std::memcmp(&v[i].color, &v[0].color, sizeof(SDL_Color)) != 0)
            return false;
    // Quads come as the picture's bottom-left, bottom-right, top-right, top-left corners.
    const auto uvIs = [](const SDL_Vertex& p, float u, float w) {
        return p.tex_coord.x == u && p.tex_coord.y == w;
    };
    if (!(uvIs(v[0], 0, 1) && uvIs(v[1], 1, 1) && uvIs(v[2], 1, 0) && uvIs(v[3], 0, 0)))
        return false;
    const glm::vec2 p0{v[0].position.x, v[0].position.y};
    const glm::vec2 across = glm::vec2(v[1].position.x, v[1].position.y) - p0;
    const glm::vec2 up = glm::vec2(v[3].position.x, v[3].position.y) - p0;
    const glm::vec2 opposite = glm::vec2(v[2].position.x, v[2].position.y) - p0;
    // The sides must be at least a thousandth of a pixel long and at right angles, with a cosine
    // within 0.001, and the fourth corner must lie within a hundredth of a pixel of where the
    // other three put it.
    const float w = glm::length(across), h = glm::length(up);
    if (w < 1e-3f || h < 1e-3f || std::abs(glm::dot(across, up)) > 1e-3f * w * h ||
        glm::length(opposite - across - up) > 1e-2f)
        return false;
    // Target pixels run down: an unmirrored picture has "up" turned counter-clockwise from
    // "across"; the other way round it is mirrored top to bottom.
    const bool mirrored = across.x * up.y - across.y * up.x > 0;
    const bool upright = std::abs(across.y) <= 1e-3f * w;
    if (!upright)
        return false;
    // Facing left is a half turn: the same as mirroring both ways.
    int flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    // A sprite mirrored left to right has across = (-1, 0) and up = (0, -1). The cross product is
    // 1, so flip starts as vertical, and toggling both bits leaves horizontal alone.
    if (across.x < 0)
        flip ^= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
    const glm::vec2 centre = p0 + (across + up) * 0.5f;
    const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    // The copy lands on whole pixels, its size cut down to them.
    if (sprite && flip == SDL_FLIP_NONE)
        if (SDL_Texture* fitted =
                Fitted(*sprite, {static_cast<int>(dst.w), static_cast<int>(dst.h)}, texture))
            texture = fitted;
    SDL_SetTextureColorMod(texture, v[0].color.r, v[0].color.g, v[0].color.b);
    SDL_SetTextureAlphaMod(texture, v[0].color.a);
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

// Applies only to text that is unturned, unmirrored and equally scaled both ways: the first axis
// must point right in the target and the second straight up, which is negative y in pixels.
// Otherwise it returns false without drawing and DrawText falls back to a quad.
bool SdlRenderBackend::CopyTextUpright(const TextEntry& entry, const DrawCommand& command) {
    // Text units to target pixels.
    const glm::mat3& m = view_->viewToPixel;
    const glm::vec2 across(m * glm::vec3(command.axisX, 0.0f));
    const glm::vec2 down(m * glm::vec3(command.axisY, 0.0f));
    const float scale = across.x;
    constexpr float kSlack = 1e-3f;
    if (!(scale > 0.0f) || std::abs(across.y) > kSlack * scale ||
        std::abs(down.x) > kSlack * scale || std::abs(down.y + scale) > kSlack * scale)
        return false;
    const glm::vec2 anchor(m * glm::vec3(glm::vec2(command.position), 1.0f));
    const int w = entry.size.x, h = entry.size.y;
    const float left = command.alignment == TextAlignment::Left    ? anchor.x
                       : command.alignment == TextAlignment::Right ? anchor.x - w
                                                                   : anchor.x - w * 0.5f;
    // Rounding the corner and keeping the picture's own size avoids any resampling. Centred text
    // 101 pixels wide at x = 200 starts at 149.5, which rounds to 150.
    const SDL_Rect dst{static_cast<int>(std::lround(left)),
                       static_cast<int>(std::lround(anchor.y - h * 0.5f)), w, h};
    const Color c = command.color;
    SDL_SetTextureColorMod(entry.texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(entry.texture, ToByte(c.a));
    SDL_RenderCopy(renderer_, entry.texture, nullptr, &dst);
    SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(entry.texture, 255);
    return true;
}

// The raster size follows from the size on the target: a font size of 0.32 units at axis length 1
// and 100 pixels per unit gives 32 pixels. Text that rounds to less than one pixel is not drawn.
void SdlRenderBackend::DrawText(const DrawCommand& command) {
    if (!view_)
        return;
    const float axisLength = glm::length(command.axisY);
    const int pixelSize =
        static_cast<int>(std::lround(command.fontSize * axisLength * view_->pixelsPerUnit));
    if (pixelSize < 1)
        return;
    const TextEntry* entry =
        TextTexture(command.text, std::min(pixelSize, kMaxTextPixels), command.alignment);
    if (!entry || !entry->texture)
        return;
    // Upright text is shown at the size it was rasterised at (the nearest whole pixel size),
    // pixel for pixel at a whole-pixel position: crisp, and the same with every SDL driver,
    // which would each filter a fractional position or a scale of 0.99 their own way.
    if (pixelSize <= kMaxTextPixels && CopyTextUpright(*entry, command))
        return;
    // Text units per picture pixel.
    const float k = command.fontSize / static_cast<float>(std::min(pixelSize, kMaxTextPixels));
    const float w = entry->size.x * k, h = entry->size.y * k;
    const float x0 = command.alignment == TextAlignment::Left    ? 0.0f
                     : command.alignment == TextAlignment::Right ? -w
                                                                 : -w * 0.5f;
    const float y0 = -h * 0.5f;
    const glm::vec2 origin(command.position);
    const auto at = [&](float x, float y) {
        return origin + command.axisX * x + command.axisY * y;
    };
    // Corners run in the order DrawAsCopy expects, so oversized upright text can still be drawn as
    // a scaled copy.
    const Vertex quad[4] = {{at(x0, y0), command.color, {0, 1}},
                            {at(x0 + w, y0), command.color, {1, 1}},
                            {at(x0 + w, y0 + h), command.color, {1, 0}},
                            {at(x0, y0 + h), command.color, {0, 0}}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    DrawCommand copy = command;
    copy.vertices = quad;
    copy.indices = kQuad;
    DrawTriangles(entry->texture, copy, 1.0f, true);
}

void SdlRenderBackend::Draw(const DrawCommand& command) {
    switch (command.kind) {
    case DrawKind::Sprite: {
        const auto* asset = dynamic_cast<const SpriteAsset*>(command.texture);
        if (!asset)
            return;
        SpriteEntry* entry = SpriteTextures(*asset, command.rasterSize);
        if (!entry->base)
            return;
        // Effects are layers over the normal picture, with the effect's strength as extra alpha:
        // desaturate 0.5 over an opaque pixel shows half colour and half grey. The grey layer
        // keeps the tint and the white one ignores it. Neither passes the entry, so both are
        // blended even when the sprite is opaque.
        DrawTriangles(entry->base, command, 1.0f, true, entry);
        if (command.look.desaturate > 0.0f)
            if (SDL_Texture* grey = Variant(*asset, command.rasterSize, *entry, false))
                DrawTriangles(grey, command, command.look.desaturate, true);
        if (command.look.flash > 0.0f)
            if (SDL_Texture* white = Variant(*asset, command.rasterSize, *entry, true))
                DrawTriangles(white, command, command.look.flash, false);
        break;
    }
    case DrawKind::Solid:
        DrawTriangles(nullptr, command, 1.0f, true);
        break;
    case DrawKind::Disc:
        DrawTriangles(DiscTexture(), command, 1.0f, true);
        break;
    case DrawKind::Texture: {
        const auto* target = dynamic_cast<const RenderTexture*>(command.texture);
        if (!target)
            return;
        SDL_Texture* texture = TargetTexture(*target);
        // A target cannot be sampled while it is being drawn into.
        if (texture && texture != passTarget_)
            DrawTriangles(texture, command, 1.0f, true);
        break;
    }
    case DrawKind::Text:
        DrawText(command);
        break;
    }
}

// Puts back the previous target, and the clip when a pass is open, so a read can happen in the
// middle of a frame. SDL must finish the queued draws to do this, which makes it slow.
Image SdlRenderBackend::ReadTexture(SDL_Texture* texture, int width, int height) {
    Image image(width, height);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, texture);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.data(),
                             static_cast<int>(image.pitch())) != 0)
        Log::Error("Cannot read back a {0}x{1} picture: {2}", width, height, SDL_GetError());
    SDL_SetRenderTarget(renderer_, previous);
    if (view_)
        ApplyClip();
    return image;
}

Image SdlRenderBackend::CaptureFrame() {
    if (!screen_)
        return Image(letterbox_.w, letterbox_.h, Color::black);
    // Without this, a capture before any pass has drawn would show the previous frame or undefined
    // pixels.
    ClearScreenIfPending();
    Image image = ReadTexture(screen_, screenSize_.x, screenSize_.y);
    // Forced opaque, whatever alpha the passes left in the screen texture.
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* p = image.row(y);
        for (int x = 0; x < image.width(); ++x)
            p[x * 4 + 3] = 255;
    }
    return image;
}

// Closes any open view, then copies the screen texture to the output. The clear is settled first,
// so a frame without passes shows black and not the last picture.
void SdlRenderBackend::Present() {
    view_ = nullptr;
    ClearScreenIfPending();
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Only the bars beside the frame need the black: the frame is copied over the rest.
    const bool bars = !screen_ || letterbox_.x != 0 || letterbox_.y != 0 ||
                      letterbox_.w != output_.x || letterbox_.h != output_.y;
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (screen_)
        SDL_RenderCopy(renderer_, screen_, nullptr, &letterbox_);
    SDL_RenderPresent(renderer_);
    if (frame_ % kEvictEvery == 0)
        Evict();
}

// Frees the entry's handles but leaves the pointers in place, so the caller must discard the entry
// right after.
void SdlRenderBackend::Release(SpriteEntry& entry) {
    for (SDL_Texture* t : {entry.base, entry.white, entry.grey})
        if (t)
            SDL_DestroyTexture(t);
    for (const SpriteEntry::Fit& fit : entry.fitted)
        if (fit.texture)
            SDL_DestroyTexture(fit.texture);
    if (entry.source)
        SDL_FreeSurface(entry.source);
}

// erase returns the next element, so the iterator moves forward by hand only when an entry is
// kept. The caches per text size stay in texts_ even when emptied.
void SdlRenderBackend::Evict() {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (frame_ - it->second.lastUsed > kSpriteIdleFrames) {
            Release(it->second);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [size, cache] : texts_)
        for (auto it = cache.begin(); it != cache.end();) {
            if (frame_ - it->second.lastUsed > kTextIdleFrames) {
                if (it->second.texture)
                    SDL_DestroyTexture(it->second.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
}

} // namespace engine
