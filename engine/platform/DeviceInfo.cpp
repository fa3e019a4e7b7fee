/*
 * Asks the system for the user's name, the host name and the time, falling back to a fixed name
 * where a lookup fails or gives an empty string.
 */
#include "engine/platform/DeviceInfo.h"

#include <chrono>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace engine {

std::string OsUserName() {
    if (const char* user = std::getenv("USER"); user && *user)
        return user;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no limit to report, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return found->pw_name;
    return "Player";
}

std::string DeviceName() {
    // The last byte stays zero, so a cut-off name still ends.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) == 0 && name[0] != '\0')
        return name;
    return "desktop";
}

std::int64_t UtcNowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace engine
