#pragma once

namespace Vexa {

// A number that buffs modify, owned by the component that asks for it: the asker sets
// `baseValue`, a container lets the buffs of one slot change the other fields, and `Value()` is
// the result. `multipler` and the override fields are accumulated by some buffs for their own
// readers; they are not part of `Value()`.
struct BuffValue {
    float baseValue = 0;
    float baseValueMultipler = 1;
    float baseValueBias = 0;
    float multipler = 1;
    float overrideValue = 0;
    bool useOverrideValue = false;

    // (baseValue + baseValueBias) × baseValueMultipler.
    float Value() const { return (baseValue + baseValueBias) * baseValueMultipler; }
    // Back to the defaults (base 0, no bias, factors 1, no override).
    void Reset() { *this = BuffValue{}; }
};

} // namespace Vexa
