#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "engine/data/DataAsset.h"

namespace engine {
class GameObject;
class LoadContext;
} // namespace engine

namespace Vexa {

class BuffContainer;
struct BuffValue;

// A timed or permanent modifier of one named number (its slot: "firerate", "idlerate",
// "movespeed", "magnet"). Assets of this type are definitions and are never applied
// themselves: what an object carries is a clone. Ownership: `Clone()` hands the new instance
// over as a std::unique_ptr, `BuffContainer::AddBuff` takes it, and from then on the container
// owns it (it is destroyed when it is removed, discarded on stacking, or with the container).
class BuffObj : public engine::DataAsset {
    ENGINE_OBJECT(BuffObj)
public:
    std::string slot;
    // Evaluation order inside the slot, lowest first.
    int priority = 0;
    // Identity for stacking and for the attached effect. Must not be empty.
    std::string id;
    bool permanent = false;
    // Remaining lifetime, seconds.
    float lifeSpan = 0;
    engine::Color colorOverride{1, 1, 1, 1};
    bool enableColorOverride = false;
    // Effect template copied onto the object while the buff is active.
    engine::Ref<engine::GameObject> displayParticle;
    // Set by the container the clone was added to (not data, not copied).
    engine::Ref<BuffContainer> container;

    virtual void OnRemoved(engine::GameObject* gameObject);
    virtual void OnApplied(engine::GameObject* gameObject);
    // `newObj` (a clone with the same id, about to be discarded) was offered to the slot.
    virtual void OnStacked(BuffObj& newObj);
    // Changes the fields of `value`.
    virtual void Eval(BuffValue& value);
    // None for the base type; each concrete buff returns a new instance with its properties.
    virtual std::unique_ptr<BuffObj> Clone() const;
    // Copies every registered field of the most derived kind both buffs are: for BuffObj itself
    // slot, priority, id, permanent, lifeSpan, the tint and the effect (not `container`, which
    // is no data); a kind's own registered fields too when `another` is of that kind.
    virtual void CopyPropertiesTo(BuffObj& another) const;
    // Called by the container every physics step: counts a non-permanent lifetime down.
    virtual void OnFixedStep(float fixedDeltaTime);

protected:
    // A new T carrying this buff's name and properties (CopyPropertiesTo).
    template <class T> std::unique_ptr<T> MakeClone() const {
        auto clone = std::make_unique<T>();
        clone->SetName(name());
        CopyPropertiesTo(*clone);
        return clone;
    }
};

// Orders buffs by ascending priority. A strict ordering: equal priorities compare equal, and
// the container keeps them in the order they were added.
struct BuffObjCompare {
    // -1 when a's priority is lower, 1 when higher, 0 when equal.
    static int Compare(const BuffObj& a, const BuffObj& b) {
        return a.priority < b.priority ? -1 : (b.priority < a.priority ? 1 : 0);
    }
    bool operator()(const BuffObj& a, const BuffObj& b) const { return a.priority < b.priority; }
};

// Reads a reference to a buff asset like any reference, then reports an asset without an "id"
// with its file and field (AddBuff refuses buffs made from it).
void ReadValue(const nlohmann::json& value, engine::Ref<BuffObj>& out, engine::LoadContext& ctx);

} // namespace Vexa
