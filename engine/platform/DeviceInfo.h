#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The login name of the user running the program ($USER, else the password database), or
// "Player" when neither gives one.
std::string OsUserName();
// The machine's host name, or "desktop".
std::string DeviceName();
// The machine's clock as UTC milliseconds since 1970.
std::int64_t UtcNowMilliseconds();

} // namespace engine
