#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/LuaHost.h"
#include "game/script/FZExprContext.h"

namespace engine {
struct FieldBound;
class GameObject;
class LoadContext;
class RefRemapper;
} // namespace engine

namespace Vexa {

class FzExprManager;

// What every expression value has whatever its result type: the chunk text, the switches, the
// cache state and its entry in FzExprManager's registry. Copies get the definition and a fresh,
// invalid cache (each object made from a template evaluates for itself).
class FzExprBase {
public:
    // The Lua chunk. Setting it does not clear a cached result.
    const std::string& Expr() const { return _expr; }
    void SetExpr(std::string expr);

    // The next evaluation runs the chunk again.
    void Invalidate() { staticValueValid = false; }

    // Where the value was read from ("templates/enemy.json: /components/0/maxHP"); empty for a
    // value made in code. Failed evaluations name it.
    const std::string& Origin() const;
    void SetOrigin(std::string_view origin);

    // The value is the constant; no Lua is run.
    bool useSimpleValue = true;
    // The first successful result is cached and reused.
    bool staticValue = true;
    // The cache holds a valid result (not stored).
    mutable bool staticValueValid = false;
    // There is only the main state; kept because stored data carries it.
    bool runInMainState = true;
    // The chunk depends on the loadout slot of the object it is evaluated for.
    bool useContext = false;
    // Preview contexts of authoring tools; play never reads them.
    std::vector<FZExprContext> context;

protected:
    FzExprBase();
    FzExprBase(const FzExprBase& other);
    FzExprBase& operator=(const FzExprBase& other);
    ~FzExprBase();

    // Steps of an evaluation shared by every result type; they may throw engine::LuaError.
    // Sets "context_loadoutSlot" for a context-aware value.
    void ApplyContext(engine::LuaHost& host, const engine::GameObject* contextObject) const;
    const engine::LuaChunk& CompiledFor(engine::LuaHost& host) const;
    // Logs a failed evaluation, with the origin when it is known; a chunk stopped by the
    // interpreter's limits is named by its text as well.
    void ReportFailure(const std::exception& error) const;

    std::string _expr;

private:
    friend class FzExprManager;
    mutable engine::LuaChunk chunk_;
    // Interned: copies share it, and copying a value allocates nothing for it.
    const std::string* origin_ = nullptr;
    std::size_t registryIndex_;
};

// A value of type T that is either a constant or a Lua chunk whose first result is the value,
// evaluated in the interpreter's main state against the globals the game keeps in step.
// Instantiated for float, double, int and std::string.
template <class T> class FzExprValue : public FzExprBase {
public:
    FzExprValue() = default;
    FzExprValue(const FzExprValue& other)
        : FzExprBase(other), simpleValue(other.simpleValue),
          _cachedPreviewValue(other._cachedPreviewValue) {}
    FzExprValue& operator=(const FzExprValue& other) {
        FzExprBase::operator=(other);
        simpleValue = other.simpleValue;
        _cachedPreviewValue = other._cachedPreviewValue;
        cachedValue = T{};
        return *this;
    }

    // The constant: without a chunk, or when no interpreter host exists yet.
    T simpleValue{};
    // The cached result (not stored).
    mutable T cachedValue{};
    // Last result an authoring tool showed; play never reads it.
    T _cachedPreviewValue{};

    // A constant or a valid cache costs two flag tests; everything else is EvaluateChunk.
    // `contextObject` is the scene object a context-aware value is evaluated for (or null).
    T Eval(const engine::GameObject* contextObject = nullptr) const {
        if (useSimpleValue)
            return simpleValue;
        if (staticValue && staticValueValid)
            return cachedValue;
        return EvaluateChunk(contextObject);
    }

private:
    T EvaluateChunk(const engine::GameObject* contextObject) const;
};

extern template class FzExprValue<float>;
extern template class FzExprValue<double>;
extern template class FzExprValue<int>;
extern template class FzExprValue<std::string>;

// The float form every tuning field uses. Converts from a float (a constant) and to a float
// (the value evaluated without a context object). The integer conversion is explicit, unlike
// the float one, so that arithmetic on a value has a single meaning: static_cast<int>(value)
// evaluates and rounds toward zero (2.9 gives 2, -2.9 gives -2).
class FzFloatExprValue : public FzExprValue<float> {
public:
    FzFloatExprValue() = default;
    FzFloatExprValue(float init) { simpleValue = init; }

    operator float() const { return Eval(nullptr); }
    explicit operator int() const;
};

// A Lua number as an integer of type I: toward zero, NaN and infinities give 0, values beyond
// I's range give its nearest limit.
template <class I> I LuaNumberToInteger(double value) {
    if (!std::isfinite(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<I>::min()))
        return std::numeric_limits<I>::min();
    // max() may not be exact as a double (2^63 - 1 rounds up), so compare against 2^(bits).
    if (value >= static_cast<double>(std::numeric_limits<I>::max()) + 1.0)
        return std::numeric_limits<I>::max();
    return static_cast<I>(value);
}

// Data form: a constant (a JSON number; a string for the string form) or
// {"expr": "return 10 * g_difficulty", "static": true, "useContext": false, "value": 0};
// "static" defaults to true, "useContext" to false, and "value" (the constant used while no
// interpreter host exists) to the default of T. A chunk remembers the file and place it was
// read from.
template <class T>
void ReadValue(const nlohmann::json& value, FzExprValue<T>& out, engine::LoadContext& ctx);
void ReadValue(const nlohmann::json& value, FzFloatExprValue& out, engine::LoadContext& ctx);
// Only the preview contexts hold references.
template <class T> void RemapValue(FzExprValue<T>& value, const engine::RefRemapper& remapper);
void RemapValue(FzFloatExprValue& value, const engine::RefRemapper& remapper);
// A bound declared with a field applies to its constant; an expression's results are known only
// when it runs.
void CheckBoundValue(const FzFloatExprValue& value, const engine::FieldBound& bound,
                     engine::LoadContext& ctx);

} // namespace Vexa
