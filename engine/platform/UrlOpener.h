#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

inline constexpr std::size_t kMaxUrlLength = 2048;

// Whether `url` may be handed to the system: "http://" or "https://" (any case) with a host,
// at most kMaxUrlLength bytes, and no spaces or control characters.
bool IsOpenableUrl(std::string_view url);

// Opens web pages in the system's browser. Main thread.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // False, without opening anything, for a URL that IsOpenableUrl refuses or when the
    // browser cannot be started.
    virtual bool Open(std::string_view url) = 0;
};

} // namespace engine
