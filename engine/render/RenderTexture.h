#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/log/EnumNames.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

class LoadContext;

// ARGB32: colour with alpha. RGB24: colour only; read back opaque.
enum class RenderTextureFormat { ARGB32, RGB24 };
ENGINE_ENUM_NAMES(RenderTextureFormat, ARGB32, RGB24);

// An off-screen image cameras can draw into and draws can sample. Held through shared
// pointers: one target may sit in several slots (a camera, a material, a UI image) and its
// backend storage is released when the last holder lets go.
//
// JSON: {"width": 256, "height": 256, "depth": 16, "format": "ARGB32"} makes a new target.
class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depth = 0,
                  RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    static std::shared_ptr<RenderTexture>
    Create(int width, int height, int depth = 0,
           RenderTextureFormat format = RenderTextureFormat::ARGB32) {
        return std::make_shared<RenderTexture>(width, height, depth, format);
    }

    int width() const override { return width_; }
    int height() const override { return height_; }
    // Bits of depth buffer asked for; 2D drawing keeps no depth, the value is informational.
    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }

    // What was last drawn into it (transparent before any draw, and with a backend that draws
    // nothing); RGB24 targets read back opaque.
    Image ReadPixels() const;
    bool SavePng(const std::filesystem::path& path, std::string* error = nullptr) const;

    // Backend storage. A backend creates it on first use; `owner` tells backends apart.
    class Native {
    public:
        virtual ~Native() = default;
        virtual Image Read() const = 0;
        // False once the device it lived on is gone; the texture then reads blank.
        virtual bool alive() const { return true; }
    };
    Native* native(const void* owner) const {
        return owner == nativeOwner_ ? native_.get() : nullptr;
    }
    void SetNative(const void* owner, std::unique_ptr<Native> native) const;
    bool hasNative() const { return native_ != nullptr; }

private:
    int width_;
    int height_;
    int depth_;
    RenderTextureFormat format_;
    mutable std::unique_ptr<Native> native_;
    mutable const void* nativeOwner_ = nullptr;
};

void ReadValue(const nlohmann::json& value, std::shared_ptr<RenderTexture>& out, LoadContext& ctx);

} // namespace engine
