#pragma once

// The text form of the save file, the settings file and the cloud copy, written by our own
// writer (the exact characters matter: a save is read back and compared) and read with
// nlohmann/json, keeping the file's key order.
//
// A stored record lists its fields, in the order they are written, through a static template:
//
//     template <class Self, class Visitor> static void VisitStored(Self& self, Visitor& v) {
//         v("locked", self.locked);
//         v("highestScore", self.highestScore);
//         v.Property("propertyValue", self, &T::propertyValue, &T::SetPropertyValue);
//     }
//
// Self is const when writing. A property is written from its getter and read through its setter.
//
// Written form: one line, no spaces; absent values (empty optionals and null pointers) as null;
// bool; integers; enumerations as their number; floats with 7 significant digits, or 9 when 7 do
// not read back to the same value (".0" when neither a point nor an exponent is left, "E+08"
// style exponents, NaN and infinities as the strings "NaN", "Infinity", "-Infinity"); date-times
// and time spans in their engine text forms as strings; lists as arrays; OrderedMaps as objects
// in insertion order, with string keys as they are, integer keys in decimal and enumeration keys
// by name (the number for a value without one).
//
// Reading fills a record in place: each key sets the field with the same name (an exact match
// first, then one ignoring ASCII case); unknown keys are ignored; null makes an optional or
// pointer field absent; a missing key leaves the field alone. Lists get the stored items
// appended and maps the stored entries added or replaced; records are created with their
// defaults and then filled. A value of the wrong form (null for a bool or number included, and
// null inside a list or map) throws StoredJsonError naming where it is, leaving what was read
// before it in place. So that a record always reads back, the writer leaves out absent items of
// lists and maps (they carry nothing).

#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/OrderedMap.h"
#include "engine/log/EnumNames.h"
#include "game/persistence/StoredDocument.h"

namespace Vexa {

class StoredJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace stored {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
concept Map = requires {
    typename T::key_type;
    typename T::mapped_type;
}
&&std::derived_from<T, engine::OrderedMap<typename T::key_type, typename T::mapped_type>>;

template <class T>
concept Container = IsVector<T>::value || Map<T>;

template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool>;

// Lists and maps never store an absent item: the reader refuses them.
template <class T> bool IsAbsent(const T& item) {
    if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
        return !item;
    } else {
        return false;
    }
}

// Appends `value` in the stored float form.
void AppendFloat(std::string& out, float value);
// Appends `text` as a JSON string literal.
void AppendQuoted(std::string& out, std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

} // namespace stored

class StoredJsonWriter;
class StoredJsonReader;

template <class T>
concept StoredRecord = requires(const T& record, StoredJsonWriter& writer) {
    T::VisitStored(record, writer);
};

class StoredJsonWriter {
public:
    explicit StoredJsonWriter(std::string& out) : out_(out) {}

    void Null() {
        Separate();
        out_ += "null";
    }
    void Bool(bool value) {
        Separate();
        out_ += value ? "true" : "false";
    }
    void Integer(std::int64_t value);
    void Unsigned(std::uint64_t value);
    void Float(float value) {
        Separate();
        stored::AppendFloat(out_, value);
    }
    void String(std::string_view value) {
        Separate();
        stored::AppendQuoted(out_, value);
    }
    void Date(const engine::DateTime& value);
    void Span(engine::TimeSpan value);
    void BeginObject() {
        Separate();
        out_ += '{';
        needComma_ = false;
    }
    void EndObject() {
        out_ += '}';
        needComma_ = true;
    }
    void BeginArray() {
        Separate();
        out_ += '[';
        needComma_ = false;
    }
    void EndArray() {
        out_ += ']';
        needComma_ = true;
    }
    // A member name; the value that follows takes no comma.
    void Key(std::string_view name);

    template <class T> void Value(const T& value);

    // Field visitor of VisitStored.
    template <class V> void operator()(std::string_view name, const V& field) {
        Key(name);
        Value(field);
    }
    template <class Self, class Get, class Set>
    void Property(std::string_view name, const Self& self, Get get, Set /*set*/) {
        Key(name);
        Value((self.*get)());
    }

private:
    // Before a value or a member: a comma unless it is the first of its object or array.
    void Separate() {
        if (needComma_)
            out_ += ',';
        needComma_ = true;
    }
    template <class K> void MapKey(const K& key);

    std::string& out_;
    bool needComma_ = false;
};

class StoredJsonReader {
public:
    using Json = nlohmann::ordered_json;

    // Fills `record` from a JSON object.
    template <StoredRecord T> void FillRecord(const Json& object, T& record);

    // Reads `value` into `out` with the field rules above.
    template <class T> void Read(const Json& value, T& out);

    [[noreturn]] void Fail(std::string_view expected, const Json& got) const;
    [[noreturn]] void FailMessage(std::string_view message) const;

private:
    template <class Record> class KeyMatch;

    template <class K> void ReadKey(std::string_view text, K& out);
    template <class E> void ReadEnumNumber(const Json& value, E& out);
    template <class I> void ReadInteger(const Json& value, I& out);
    template <class Item> void ReadItem(const Json& value, Item& out);

    void ReadFloat(const Json& value, float& out);
    void ReadDate(const Json& value, engine::DateTime& out);
    void ReadSpan(const Json& value, engine::TimeSpan& out);
    // A string that T::Parse reads; `what` names T in the errors ("date-time").
    template <class T> void ReadParsed(const Json& value, T& out, std::string_view what);
    std::string Where() const;

    std::vector<std::string> path_;
};

// The stored text of a record.
template <StoredRecord T> std::string ToStoredText(const T& record) {
    std::string text;
    StoredJsonWriter writer(text);
    writer.Value(record);
    return text;
}

// Parses `text` (a JSON object) and fills `record` from it. Throws StoredJsonError when the text
// is not JSON or holds a value of the wrong form; what was read before the failure stays, a text
// cut short included (see ParseStoredText).
template <StoredRecord T> void ReadStoredText(std::string_view text, T& record) {
    const StoredDocument document = ParseStoredText(text);
    if (document.error && !document.json.is_object())
        throw StoredJsonError(*document.error);
    StoredJsonReader reader;
    reader.FillRecord(document.json, record);
    if (document.error)
        throw StoredJsonError(*document.error);
}

// ---- Writer templates ------------------------------------------------------------------------

template <class T> void StoredJsonWriter::Value(const T& value) {
    if constexpr (std::same_as<T, bool>) {
        Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        Integer(static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value)));
    } else if constexpr (stored::Integer<T> && std::is_signed_v<T>) {
        Integer(value);
    } else if constexpr (stored::Integer<T>) {
        Unsigned(value);
    } else if constexpr (std::same_as<T, float>) {
        Float(value);
    } else if constexpr (std::same_as<T, std::string>) {
        String(value);
    } else if constexpr (std::same_as<T, engine::DateTime>) {
        Date(value);
    } else if constexpr (std::same_as<T, engine::TimeSpan>) {
        Span(value);
    } else if constexpr (stored::IsOptional<T>::value || stored::IsSharedPtr<T>::value) {
        if (value) {
            Value(*value);
        } else {
            Null();
        }
    } else if constexpr (stored::IsVector<T>::value) {
        BeginArray();
        for (const auto& item : value) {
            if (stored::IsAbsent(item))
                continue;
            Value(item);
        }
        EndArray();
    } else if constexpr (stored::Map<T>) {
        BeginObject();
        for (const auto& [key, item] : value) {
            if (stored::IsAbsent(item))
                continue;
            MapKey(key);
            Value(item);
        }
        EndObject();
    } else if constexpr (StoredRecord<T>) {
        BeginObject();
        T::VisitStored(value, *this);
        EndObject();
    } else {
        static_assert(sizeof(T) == 0, "no stored form for this type");
    }
}

template <class K> void StoredJsonWriter::MapKey(const K& key) {
    if constexpr (std::same_as<K, std::string>) {
        Key(key);
    } else if constexpr (std::is_enum_v<K>) {
        const std::string_view name = engine::EnumName(key);
        if (!name.empty()) {
            Key(name);
        } else {
            Key(std::to_string(static_cast<std::underlying_type_t<K>>(key)));
        }
    } else if constexpr (stored::Integer<K>) {
        Key(std::to_string(key));
    } else {
        static_assert(sizeof(K) == 0, "map keys are strings, integers or enumerations");
    }
}

// ---- Reader templates ------------------------------------------------------------------------

// Visits a record's fields looking for one key: exactly or ignoring case.
template <class Record> class StoredJsonReader::KeyMatch {
public:
    KeyMatch(StoredJsonReader& reader, std::string_view key, const Json& value, bool ignoreCase)
        : reader_(reader), key_(key), value_(value), ignoreCase_(ignoreCase) {}

    bool matched() const { return matched_; }

    template <class V> void operator()(std::string_view name, V& field) {
        if (Claims(name))
            reader_.Read(value_, field);
    }
    template <class Self, class Get, class Set>
    void Property(std::string_view name, Self& self, Get get, Set set) {
        if (!Claims(name))
            return;
        std::remove_cvref_t<decltype((self.*get)())> value{};
        reader_.Read(value_, value);
        (self.*set)(std::move(value));
    }

private:
    bool Claims(std::string_view name) {
        if (matched_)
            return false;
        matched_ = ignoreCase_ ? stored::EqualsIgnoreCase(name, key_) : name == key_;
        return matched_;
    }

    StoredJsonReader& reader_;
    std::string_view key_;
    const Json& value_;
    bool ignoreCase_;
    bool matched_ = false;
};

template <StoredRecord T> void StoredJsonReader::FillRecord(const Json& object, T& record) {
    if (!object.is_object())
        Fail("an object", object);
    for (auto it = object.begin(); it != object.end(); ++it) {
        path_.push_back(it.key());
        KeyMatch<T> exact(*this, it.key(), it.value(), false);
        T::VisitStored(record, exact);
        if (!exact.matched()) {
            KeyMatch<T> loose(*this, it.key(), it.value(), true);
            T::VisitStored(record, loose);
        }
        path_.pop_back();
    }
}

template <class T> void StoredJsonReader::Read(const Json& value, T& out) {
    if constexpr (std::same_as<T, bool>) {
        if (!value.is_boolean())
            Fail("true or false", value);
        out = value.template get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        if (value.is_string()) {
            ReadKey(value.template get_ref<const std::string&>(), out);
        } else {
            ReadEnumNumber(value, out);
        }
    } else if constexpr (stored::Integer<T>) {
        ReadInteger(value, out);
    } else if constexpr (std::same_as<T, float>) {
        ReadFloat(value, out);
    } else if constexpr (std::same_as<T, std::string>) {
        if (!value.is_string())
            Fail("a string", value);
        out = value.template get_ref<const std::string&>();
    } else if constexpr (std::same_as<T, engine::DateTime>) {
        ReadDate(value, out);
    } else if constexpr (std::same_as<T, engine::TimeSpan>) {
        ReadSpan(value, out);
    } else if constexpr (stored::IsOptional<T>::value) {
        using Inner = typename T::value_type;
        if (value.is_null()) {
            out.reset();
        } else if constexpr (stored::Container<Inner>) {
            if (!out)
                out.emplace();
            Read(value, *out);
        } else {
            Inner inner{};
            Read(value, inner);
            out = std::move(inner);
        }
    } else if constexpr (stored::IsSharedPtr<T>::value) {
        using Inner = typename T::element_type;
        if (value.is_null()) {
            out.reset();
        } else if constexpr (stored::Container<Inner>) {
            if (!out)
                out = std::make_shared<Inner>();
            Read(value, *out);
        } else {
            auto inner = std::make_shared<Inner>();
            FillRecord(value, *inner);
            out = std::move(inner);
        }
    } else if constexpr (stored::IsVector<T>::value) {
        if (!value.is_array())
            Fail("an array", value);
        for (std::size_t i = 0; i < value.size(); ++i) {
            path_.push_back(std::to_string(i));
            typename T::value_type item{};
            ReadItem(value[i], item);
            out.push_back(std::move(item));
            path_.pop_back();
        }
    } else if constexpr (stored::Map<T>) {
        if (!value.is_object())
            Fail("an object", value);
        for (auto it = value.begin(); it != value.end(); ++it) {
            path_.push_back(it.key());
            typename T::key_type key{};
            ReadKey(it.key(), key);
            typename T::mapped_type item{};
            ReadItem(it.value(), item);
            out.Set(key, std::move(item));
            path_.pop_back();
        }
    } else if constexpr (StoredRecord<T>) {
        out = T{};
        FillRecord(value, out);
    } else {
        static_assert(sizeof(T) == 0, "no stored form for this type");
    }
}

// Items of lists and maps are never absent.
template <class Item> void StoredJsonReader::ReadItem(const Json& value, Item& out) {
    if (value.is_null())
        Fail("a value", value);
    Read(value, out);
}

template <class I> void StoredJsonReader::ReadInteger(const Json& value, I& out) {
    bool fits = false;
    if (value.is_number_unsigned()) {
        fits = std::in_range<I>(value.template get<std::uint64_t>());
        if (fits)
            out = static_cast<I>(value.template get<std::uint64_t>());
    } else if (value.is_number_integer()) {
        fits = std::in_range<I>(value.template get<std::int64_t>());
        if (fits)
            out = static_cast<I>(value.template get<std::int64_t>());
    } else {
        Fail("an integer", value);
    }
    if (!fits) {
        FailMessage("integer out of range [" + std::to_string(std::numeric_limits<I>::min()) +
                    ", " + std::to_string(std::numeric_limits<I>::max()) + "]");
    }
}

template <class E> void StoredJsonReader::ReadEnumNumber(const Json& value, E& out) {
    std::underlying_type_t<E> raw{};
    if (!value.is_number_integer())
        Fail("an enumerator number or name", value);
    ReadInteger(value, raw);
    out = static_cast<E>(raw);
}

template <class K> void StoredJsonReader::ReadKey(std::string_view text, K& out) {
    if constexpr (std::same_as<K, std::string>) {
        out = std::string(text);
    } else if constexpr (std::is_enum_v<K>) {
        if constexpr (engine::NamedEnum<K>) {
            if (const auto exact = engine::EnumFromName<K>(text)) {
                out = *exact;
                return;
            }
            if (const auto loose = engine::EnumFromNameIgnoreCase<K>(text)) {
                out = *loose;
                return;
            }
        }
        // A value without a name is stored as its number.
        std::underlying_type_t<K> raw{};
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, raw);
        if (text.empty() || ec != std::errc() || ptr != end) {
            FailMessage("'" + std::string(text) +
                        "' is neither a name nor a number of this "
                        "enumeration");
        }
        out = static_cast<K>(raw);
    } else if constexpr (stored::Integer<K>) {
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, out);
        if (text.empty() || ec != std::errc() || ptr != end) {
            FailMessage("'" + std::string(text) + "' is not a key of this map");
        }
    } else {
        static_assert(sizeof(K) == 0, "map keys are strings, integers or enumerations");
    }
}

} // namespace Vexa
