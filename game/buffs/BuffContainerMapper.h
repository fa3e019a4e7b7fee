#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"

namespace Vexa {

class BuffContainer;

// One entry of a BuffContainerMapper: `component` is served by `buffContainer`. `gameObject`
// is the object the entry was made for (authoring data; the look-up does not read it).
struct ComponentSelecter {
    ENGINE_RECORD(ComponentSelecter)
public:
    engine::Ref<BuffContainer> buffContainer;
    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<engine::Component> component;
};

// Names the container for components that have no container on their object or above it
// (e.g. a weapon mounted outside the fighter's hierarchy). See
// BuffContainer::GetBuffContainerWithMapper.
class BuffContainerMapper : public engine::Behaviour {
    ENGINE_OBJECT(BuffContainerMapper)
public:
    std::vector<ComponentSelecter> theMap;
};

} // namespace Vexa
