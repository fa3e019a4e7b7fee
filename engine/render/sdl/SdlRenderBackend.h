#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/render/RenderBackend.h"

namespace engine {

class SdlWindow;
class SpriteAsset;
struct RenderConfig;

// Drawing through SDL_Renderer: into a desktop window (accelerated, else SDL's software
// renderer) or into memory with the software renderer. Every frame is drawn into an
// off-screen "screen" target the size of the play area; presenting copies it letterboxed
// into the window, which also keeps the last frame readable after it was shown.
//
// Sprites are rasterised from their SVG at the size a draw needs and cached per (file, size);
// the material's flash and desaturation draw as extra passes of a white silhouette and a grey
// copy of the same picture.
class SdlRenderBackend final : public RenderBackend {
public:
    // Null, with the reason logged, when no window can be opened.
    static std::unique_ptr<SdlRenderBackend> CreateWindowed(const RenderConfig& config,
                                                            std::function<void()> onQuit);
    // The software renderer drawing into memory: no display needed.
    static std::unique_ptr<SdlRenderBackend> CreateOffscreen(glm::ivec2 size);
    ~SdlRenderBackend() override;

    // The SDL driver in use ("opengl", "software", ...).
    std::string_view driverName() const { return driverName_; }
    bool software() const { return driverName_ == "software"; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // Null when drawing into memory.
    SDL_Window* sdlWindow() const;
    // Cached sprite rasterisations (per file and size, effect variants included) and text
    // pictures, and render targets alive on this device.
    std::size_t cachedSpriteCount() const { return sprites_.size(); }
    std::size_t cachedTextCount() const;
    std::size_t liveTargetCount() const;
    // Placement of the play area in the window's drawable pixels.
    SDL_Rect letterbox() const { return letterbox_; }

    std::string_view name() const override { return "sdl"; }
    glm::ivec2 screenSize() const override { return {letterbox_.w, letterbox_.h}; }
    glm::vec2 WindowToScreen(glm::vec2 windowPoint) const override;
    void SetTextService(TextService* text) override { text_ = text; }
    void BeginFrame() override;
    void BeginView(const ViewDesc& view) override;
    void Draw(const DrawCommand& command) override;
    void SetClipRect(const std::optional<Rect>& pixelRect) override;
    void EndView() override;
    void Present() override;
    Image CaptureFrame() override;

    struct Device;

private:
    struct SpriteKey {
        std::uint64_t serial;
        int width;
        int height;
        friend bool operator==(const SpriteKey&, const SpriteKey&) = default;
    };
    struct SpriteKeyHash {
        std::size_t operator()(const SpriteKey& k) const;
    };
    struct SpriteEntry {
        SDL_Texture* base = nullptr;
        SDL_Texture* white = nullptr; // silhouette for flashing, made on first use
        SDL_Texture* grey = nullptr;  // desaturated copy, made on first use
        std::int64_t lastUsed = 0;
        bool opaque = false; // no pixel of the picture lets what lies beneath show through
        // The picture's pixels, and a copy of them stretched to the size last drawn at:
        // blitting that one as it is costs far less than stretching the picture every draw.
        // A few sizes, as a sprite's copies can land one pixel wider or narrower.
        SDL_Surface* source = nullptr;
        struct Fit {
            SDL_Texture* texture = nullptr;
            glm::ivec2 size{0};
            std::int64_t lastUsed = 0;
        };
        std::array<Fit, 4> fitted;
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        glm::ivec2 size{0};
        std::int64_t lastUsed = 0;
    };
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using TextCache = std::unordered_map<std::string, TextEntry, StringHash, std::equal_to<>>;

    SdlRenderBackend(SDL_Renderer* renderer, std::unique_ptr<SdlWindow> window,
                     SDL_Surface* surface, glm::vec2 aspect);

    void UpdateLayout();
    SDL_Texture* ScreenTarget();
    SDL_Texture* TargetTexture(const RenderTexture& target);
    SpriteEntry* SpriteTextures(const SpriteAsset& asset, glm::ivec2 size);
    SDL_Texture* Variant(const SpriteAsset& asset, glm::ivec2 size, SpriteEntry& entry, bool white);
    const TextEntry* TextTexture(std::string_view text, int pixelSize, TextAlignment alignment);
    SDL_Texture* DiscTexture();
    SDL_Texture* Upload(const Image& image);
    void DrawTriangles(SDL_Texture* texture, const DrawCommand& command, float alphaScale,
                       bool tint, SpriteEntry* sprite = nullptr);
    // Blends `texture` unless it and every vertex are opaque and the pass draws on the screen,
    // where a plain copy leaves the same pixels for less work.
    void ChooseBlend(SDL_Texture* texture, bool opaqueTexture);
    bool DrawAsCopy(SDL_Texture* texture, std::span<const int> indices, SpriteEntry* sprite);
    // `sprite`'s picture stretched to `size` the way a scaled copy stretches it; null when
    // the picture already has that size.
    SDL_Texture* Fitted(SpriteEntry& sprite, glm::ivec2 size, SDL_Texture* base);
    static void Release(SpriteEntry& entry);
    // The frame's black clear waits for the first pass: one clearing the whole screen makes
    // it needless.
    void ClearScreenIfPending();
    void DrawText(const DrawCommand& command);
    // False (nothing drawn) unless the text stands upright and unmirrored.
    bool CopyTextUpright(const TextEntry& entry, const DrawCommand& command);
    void ApplyClip();
    // Reads the whole of `texture`, restoring the pass's target and clip afterwards.
    Image ReadTexture(SDL_Texture* texture, int width, int height);
    void Evict();

    SDL_Renderer* renderer_;
    std::unique_ptr<SdlWindow> window_;
    SDL_Surface* surface_;
    std::shared_ptr<Device> device_;
    std::string driverName_;
    glm::vec2 aspect_;
    TextService* text_ = nullptr;

    glm::ivec2 output_{0};
    SDL_Rect letterbox_{0, 0, 0, 0};
    SDL_Texture* screen_ = nullptr;
    glm::ivec2 screenSize_{0};
    bool screenClearPending_ = false;
    SDL_Texture* disc_ = nullptr;

    // The pass being drawn.
    SDL_Texture* passTarget_ = nullptr;
    const ViewDesc* view_ = nullptr;
    ViewDesc viewCopy_;
    SDL_Rect viewportClip_{0, 0, 0, 0};
    std::optional<SDL_Rect> userClip_;

    std::unordered_map<SpriteKey, SpriteEntry, SpriteKeyHash> sprites_;
    // Per pixel size and alignment, keyed by the text.
    std::unordered_map<int, TextCache> texts_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<std::uint8_t> upload_;
    std::int64_t frame_ = 0;
};

} // namespace engine
