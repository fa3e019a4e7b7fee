#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace engine {

// A picture to share: rows from the top, tightly packed, 3 (RGB) or 4 (RGBA) bytes a pixel.
struct SharePixels {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::span<const std::uint8_t> data;
};

// The image is given as pixels or as a PNG file; with neither only the text is shared.
struct ShareRequest {
    std::string subject;
    std::string text;
    std::optional<SharePixels> pixels;
    std::filesystem::path pngFile;
};

struct ShareResult {
    bool ok = false;
    std::filesystem::path path; // the shared image as written, when there was one
    std::string error;
};

// The platform's share sheet. Main thread.
class IShareSheet {
public:
    virtual ~IShareSheet() = default;
    virtual ShareResult Share(const ShareRequest& request) = 0;
};

} // namespace engine
