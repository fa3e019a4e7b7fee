#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "engine/platform/ShareSheet.h"

namespace engine {

// The desktop's share sheet: the image goes to a folder (normally "shared/" in the persistent
// folder) as "share-<UTC milliseconds>.png", and the path is logged with the subject and text
// so the player can pick it up.
class DesktopShareSheet final : public IShareSheet {
public:
    static constexpr std::uintmax_t kMaxPngBytes = 64 * 1024 * 1024;

    // `utcNowMs` names the files; empty: the machine's clock.
    explicit DesktopShareSheet(std::filesystem::path folder,
                               std::function<std::int64_t()> utcNowMs = {});

    ShareResult Share(const ShareRequest& request) override;
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path NextPath() const;

    std::filesystem::path folder_;
    std::function<std::int64_t()> utcNowMs_;
};

} // namespace engine
