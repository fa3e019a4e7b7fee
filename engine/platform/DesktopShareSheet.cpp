/*
 * Shares by leaving a PNG in a folder and logging its path. Share makes the folder, lets NextPath
 * pick an unused name, then has WritePng encode raw pixels or CopyPng check and copy an existing
 * file. Both report through an error string, which Failure turns into a logged result. A request
 * without an image skips these steps and succeeds with an empty path.
 */
#include "engine/platform/DesktopShareSheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <string_view>
#include <utility>

#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "engine/platform/DeviceInfo.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

ShareResult Failure(std::string error) {
    Log::Error("[share] {0}", error);
    return {false, {}, std::move(error)};
}

// Through a temporary file, so a failed encode never leaves half a picture under `path`.
bool WritePng(const SharePixels& p, const fs::path& path, std::string& error) {
    // The product is taken in size_t, so large sizes do not overflow int. A 2 by 3 picture with 4
    // channels must hold exactly 24 bytes; SDL would read past the end of a shorter buffer.
    if (p.width <= 0 || p.height <= 0 || (p.channels != 3 && p.channels != 4) ||
        p.data.size() != static_cast<std::size_t>(p.width) * p.height * p.channels) {
        error = "the pixels do not match their size";
        return false;
    }
    // The surface borrows the pixels without copying them, so `p.data` must stay alive until
    // SDL_FreeSurface. Rows are packed: the pitch is width times channels.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(p.data.data()), p.width, p.height, p.channels * 8,
        p.width * p.channels, p.channels == 3 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const fs::path temporary = path.string() + ".tmp";
    const bool encoded = IMG_SavePNG(surface, temporary.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    std::error_code ec;
    if (encoded)
        fs::rename(temporary, path, ec);
    if (!encoded || ec) {
        error = path.string() + ": " + (encoded ? ec.message() : IMG_GetError());
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

bool CopyPng(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    const auto size = fs::file_size(from, ec);
    // Tested before reading, so an oversized file is turned down without loading it.
    if (ec || size > DesktopShareSheet::kMaxPngBytes) {
        error = from.string() + ": " + (ec ? ec.message() : "too large");
        return false;
    }
    const std::optional<std::string> bytes = ReadFileText(from, &error);
    if (!bytes)
        return false;
    if (!bytes->starts_with(kPngSignature)) {
        error = from.string() + ": not a PNG file";
        return false;
    }
    return WriteFileAtomic(to, *bytes, &error);
}

} // namespace

DesktopShareSheet::DesktopShareSheet(fs::path folder, std::function<std::int64_t()> utcNowMs)
    : folder_(std::move(folder)), utcNowMs_(std::move(utcNowMs)) {}

fs::path DesktopShareSheet::NextPath() const {
    const std::int64_t now = utcNowMs_ ? utcNowMs_() : UtcNowMilliseconds();
    const std::string stem = "share-" + std::to_string(now);
    fs::path path = folder_ / (stem + ".png");
    std::error_code ec;
    // With share-5.png and share-5-1.png present, the result is share-5-2.png. An error from
    // exists counts as a free name and ends the loop.
    for (int n = 1; fs::exists(path, ec); ++n)
        path = folder_ / (stem + "-" + std::to_string(n) + ".png");
    return path;
}

ShareResult DesktopShareSheet::Share(const ShareRequest& request) {
    ShareResult result{true, {}, {}};
    if (request.pixels || !request.pngFile.empty()) {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        if (ec)
            return Failure(folder_.string() + ": " + ec.message());
        const fs::path path = NextPath();
        std::string error;
        // Pixels win when a request has both.
        const bool written = request.pixels ? WritePng(*request.pixels, path, error)
                                            : CopyPng(request.pngFile, path, error);
        if (!written)
            return Failure("the image was not shared: " + error);
        result.path = path;
    }
    Log::Info("[share] subject: {0}; text: {1}; image: {2}", request.subject, request.text,
              result.path.string());
    return result;
}

} // namespace engine
