#pragma once

// The data folder a benchmark loads: $VEXA_DATA_ROOT when set, else the source tree's data/.

#include <cstdlib>
#include <filesystem>

namespace bench {

inline std::filesystem::path DataRoot() {
    if (const char* root = std::getenv("VEXA_DATA_ROOT"); root && *root)
        return root;
    return VEXA_SOURCE_DATA_DIR;
}

} // namespace bench
