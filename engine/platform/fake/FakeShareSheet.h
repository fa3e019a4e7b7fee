/*
 * Stores a copy of each share request and returns a preset result from the same call, with no
 * dispatcher involved.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/ShareSheet.h"

namespace engine {

// Records what was shared (the pixels copied) and answers `result`.
class FakeShareSheet final : public IShareSheet {
public:
    struct Shared {
        std::string subject;
        std::string text;
        int width = 0;
        int height = 0;
        int channels = 0;
        std::vector<std::uint8_t> pixels;
        std::filesystem::path pngFile;
    };

    ShareResult result{true, "shared/share.png", {}};

    ShareResult Share(const ShareRequest& request) override {
        // The sizes start at 0 and the pixels empty, and stay so for a request without an image.
        // The file path is recorded either way.
        Shared s{request.subject, request.text, 0, 0, 0, {}, request.pngFile};
        if (request.pixels) {
            s.width = request.pixels->width;
            s.height = request.pixels->height;
            s.channels = request.pixels->channels;
            // Copies the bytes, so the record stays good after the caller changes or frees its
            // image.
            s.pixels.assign(request.pixels->data.begin(), request.pixels->data.end());
        }
        shared_.push_back(std::move(s));
        return result;
    }

    const std::vector<Shared>& shared() const { return shared_; }

private:
    std::vector<Shared> shared_;
};

} // namespace engine
