#pragma once

// The data folder a benchmark loads: $VEXA_DATA_ROOT when set, else the source tree's data/.

#include <filesystem>

#include "engine/core/FileSystem.h"

namespace bench {

inline std::filesystem::path DataRoot() {
    return engine::DefaultDataRoot();
}

} // namespace bench
