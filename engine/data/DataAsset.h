#pragma once

#include "engine/core/Object.h"
#include "engine/core/ObjectMacros.h"

namespace engine {

// Base of the typed records kept in data/assets/**.json. The store creates one instance per
// file, names it (the file's "name", else its stem) and keeps it for the whole run; refs to it
// are shared, never copied.
class DataAsset : public Object {
    ENGINE_OBJECT(DataAsset)
public:
    DataAsset() = default;
};

} // namespace engine
