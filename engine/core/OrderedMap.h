#pragma once

#include <initializer_list>
#include <nlohmann/ordered_map.hpp>
#include <utility>

namespace engine {

// A map that enumerates in insertion order, so a file written from it lists the entries in the
// order they came. Replacing a value keeps its place; a key erased and added again goes to the
// end. Lookups are linear, which suits small maps.
//
// nlohmann's ordered_map stores pair<const K, V>, so it cannot be assigned; this adds the copy
// assignment that records holding such maps need (reflected fields are copied by assignment).
template <class K, class V> class OrderedMap : public nlohmann::ordered_map<K, V> {
    using Base = nlohmann::ordered_map<K, V>;

public:
    OrderedMap() = default;
    OrderedMap(std::initializer_list<typename Base::value_type> init) : Base(init) {}
    OrderedMap(const OrderedMap&) = default;
    OrderedMap(OrderedMap&&) noexcept = default;

    OrderedMap& operator=(const OrderedMap& other) {
        if (this != &other) {
            this->clear();
            this->reserve(other.size());
            for (const auto& entry : other)
                this->emplace_back(entry);
        }
        return *this;
    }
    OrderedMap& operator=(OrderedMap&& other) noexcept {
        Base::swap(other);
        other.clear();
        return *this;
    }

    // The value stored under `key` (anything comparable with K, e.g. a string_view), or null.
    template <class Key> V* Find(const Key& key) {
        for (auto& entry : *this) {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    }
    template <class Key> const V* Find(const Key& key) const {
        for (const auto& entry : *this) {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    }
    template <class Key> bool Contains(const Key& key) const { return Find(key) != nullptr; }
    // Adds or replaces.
    V& Set(const K& key, V value) {
        if (V* slot = Find(key)) {
            *slot = std::move(value);
            return *slot;
        }
        return this->emplace_back(key, std::move(value)).second;
    }
};

} // namespace engine
