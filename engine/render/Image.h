#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

// A CPU-side picture: 8-bit RGBA with straight (not premultiplied) alpha, rows from the top.
// Frame captures, render-target read-backs and rasterised sprites and text all come as images.
class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = Color::clear);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    // x from the left, y from the top; reads outside the image give Color::clear.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    void Fill(const Color& color);

    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * pitch(); }
    const std::uint8_t* row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * pitch();
    }
    std::size_t pitch() const { return static_cast<std::size_t>(width_) * 4; }
    std::size_t byteSize() const { return pixels_.size(); }

    // Through SDL_image. On failure `error` names the file and the reason.
    bool SavePng(const std::filesystem::path& path, std::string* error = nullptr) const;
    static std::optional<Image> Load(const std::filesystem::path& path,
                                     std::string* error = nullptr);

    friend bool operator==(const Image&, const Image&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace engine
