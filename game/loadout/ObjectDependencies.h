#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"

namespace Vexa {

// Objects that live only as long as this one: a loadout's parts that sit elsewhere in the scene.
// JSON fields: parent, children, killChildrenWhenDestroy.
class ObjectDependencies : public engine::Behaviour {
    ENGINE_OBJECT(ObjectDependencies)
public:
    // Not read.
    engine::Ref<engine::GameObject> parent;
    std::vector<engine::Ref<engine::GameObject>> children;
    bool killChildrenWhenDestroy = true;

protected:
    void OnDestroy() override;
};

} // namespace Vexa
