/*
 * Judges a URL by its text alone, testing length, then characters, then scheme, then host, and
 * refusing at the first test that does not pass.
 */
#include "engine/platform/UrlOpener.h"

#include <algorithm>

namespace engine {

namespace {
// Only text is lowered, so prefix has to be given in lower case.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return p == (t >= 'A' && t <= 'Z' ? static_cast<char>(t - 'A' + 'a') : t);
           });
}
} // namespace

bool IsOpenableUrl(std::string_view url) {
    if (url.size() > kMaxUrlLength)
        return false;
    if (std::any_of(url.begin(), url.end(), [](char c) {
            // Where char is signed, bytes from 0x80 up are negative and would be refused as
            // control characters without this cast.
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7f;
        }))
        return false;
    std::size_t hostStart = 0;
    if (StartsWithIgnoreCase(url, "https://"))
        hostStart = 8;
    else if (StartsWithIgnoreCase(url, "http://"))
        hostStart = 7;
    else
        return false;
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    const std::string_view authority = url.substr(hostStart, hostEnd - hostStart);
    // The host is what follows any user information; it cannot be empty.
    const std::size_t at = authority.rfind('@');
    const std::string_view host =
        at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

} // namespace engine
