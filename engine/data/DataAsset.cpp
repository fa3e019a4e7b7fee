#include "engine/data/DataAsset.h"

#include "engine/data/Reflect.h"

namespace engine {

// "type" and "name" are read by the store; derived assets register their own fields.
ENGINE_REFLECT(DataAsset, void, r) {}

} // namespace engine
