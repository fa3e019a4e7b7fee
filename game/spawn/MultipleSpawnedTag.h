#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

// On each clone a multiple spawner made: the object it was cloned from. The section of the
// origin's scene collects the clone as one of its own.
// JSON fields: origin.
class MultipleSpawnedTag : public engine::Behaviour {
    ENGINE_OBJECT(MultipleSpawnedTag)
public:
    engine::Ref<engine::GameObject> origin;
};

} // namespace Vexa
