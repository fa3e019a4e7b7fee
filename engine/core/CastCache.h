#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

// Where a cast from a base class to another class lands, remembered per dynamic class: for a
// given dynamic class the target subobject sits at a fixed offset from the base (or is absent),
// so after the first dynamic_cast of each class a cast is a hash look-up. Used for the look-ups
// of interfaces on components, which the type records do not cover.
class CastOffsets {
public:
    static constexpr std::ptrdiff_t kAbsent = std::numeric_limits<std::ptrdiff_t>::min();

    // The offset remembered for `dynamic`, or null.
    const std::ptrdiff_t* Find(const std::type_info* dynamic) const {
        if (slots_.empty())
            return nullptr;
        for (std::size_t i = Home(dynamic);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[i];
            if (slot.type == dynamic)
                return &slot.offset;
            if (!slot.type)
                return nullptr;
        }
    }
    void Remember(const std::type_info* dynamic, std::ptrdiff_t offset);

private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    std::size_t Home(const std::type_info* dynamic) const {
        // Fibonacci hashing of the record's address; the low bits are alignment.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(dynamic));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
    }
    void Grow();

    std::vector<Slot> slots_; // a power of two in size, at most half full
    std::size_t used_ = 0;
};

// dynamic_cast<To*>(from), with the offsets remembered per thread and target class.
template <class To, class From> To* CachedDynamicCast(From* from) {
    if (!from)
        return nullptr;
    thread_local CastOffsets offsets;
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    const std::type_info* dynamic = &typeid(*from);
    auto* bytes = reinterpret_cast<Byte*>(from);
    if (const std::ptrdiff_t* offset = offsets.Find(dynamic))
        return *offset == CastOffsets::kAbsent ? nullptr : reinterpret_cast<To*>(bytes + *offset);
    To* cast = dynamic_cast<To*>(from);
    offsets.Remember(dynamic, cast ? reinterpret_cast<Byte*>(cast) - bytes : CastOffsets::kAbsent);
    return cast;
}

} // namespace engine
