#pragma once

#include <optional>

#include "game/loadout/LoadoutSlot.h"

namespace engine {
class GameObject;
}

namespace Vexa {

// Tells a context-aware expression value which loadout slot its context object sits in: the
// installed slot of the object's Loadout, else the slot of its LoadoutContext. Those components
// belong to the loadout code, which installs the lookup from its own source file; with no lookup
// installed no object has a slot, and evaluation reports the missing context as it does for any
// object without one.
class ExprSlotResolver {
public:
    using Function = std::optional<ELoadoutSlot> (*)(const engine::GameObject& object);

    static void Install(Function function) { function_ = function; }
    static Function installed() { return function_; }
    static std::optional<ELoadoutSlot> SlotOf(const engine::GameObject& object) {
        return function_ ? function_(object) : std::nullopt;
    }

private:
    static inline Function function_ = nullptr;
};

} // namespace Vexa
