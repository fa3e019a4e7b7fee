#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {

// Behaviour is registered on the core floor, below the JSON codecs; its one serialised field is
// added here, during static initialisation, before anything is loaded or copied.
struct BehaviourFields {
    static bool Add() {
        TypeBuilder<Behaviour>(const_cast<TypeInfo&>(Behaviour::StaticType()))
            .Field("enabled", &Behaviour::enabled_);
        return true;
    }
};

namespace {
[[maybe_unused]] const bool behaviourFieldsAdded = BehaviourFields::Add();
} // namespace

} // namespace engine
