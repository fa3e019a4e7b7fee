/*
 * Evaluates values that are either a constant or a Lua chunk, and reads them from JSON. Eval
 * answers constants and valid caches itself; the rest reaches EvaluateChunk, which sets the slot
 * global for context-aware values, compiles the chunk if needed, runs it, converts the result and
 * caches it for static values. An exception on that path is logged and gives T{}. Every value
 * holds one entry in FzExprManager's registry from construction to destruction, which is how a
 * change of slot levels reaches its cache.
 */
#include "game/script/FzExprValue.h"

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/data/FieldBound.h"
#include "engine/data/JsonValue.h"
#include "engine/data/LoadContext.h"
#include "engine/log/Log.h"
#include "game/script/ExprSlotResolver.h"
#include "game/script/FzExprManager.h"
#include "game/script/LuaSync.h"
#include "game/script/VexaLuaClient.h"

namespace Vexa {

namespace {

// Stored chunks name this global literally, so renaming it would cut them off from their slot.
constexpr std::string_view kContextGlobal = "context_loadoutSlot";

template <class T> T ReadResult(engine::LuaHost& host, const engine::LuaChunk& chunk) {
    if constexpr (std::is_same_v<T, std::string>) {
        return host.CallString(chunk);
    } else if constexpr (std::is_floating_point_v<T>) {
        const double result = host.CallNumber(chunk);
        // Beyond float's range the conversion itself would be undefined; infinity is what the
        // arithmetic would have given.
        if constexpr (std::is_same_v<T, float>) {
            if (result > std::numeric_limits<float>::max())
                return std::numeric_limits<float>::infinity();
            if (result < std::numeric_limits<float>::lowest())
                return -std::numeric_limits<float>::infinity();
        }
        // A float result of 1e39 has become infinity above; NaN fails both comparisons and stays
        // NaN.
        return static_cast<T>(result);
    } else {
        return LuaNumberToInteger<T>(host.CallNumber(chunk));
    }
}

// Every distinct origin once, for the life of the program: a handful per data file.
const std::string* InternOrigin(std::string_view origin) {
    // Elements of an unordered_set keep their address when it rehashes, and nothing is erased, so
    // the pointers handed out stay valid.
    static std::unordered_set<std::string> origins;
    return &*origins.emplace(origin).first;
}

// The chunk as a message shows it: its first line, shortened.
std::string ChunkLabel(std::string_view text) {
    constexpr std::size_t kShown = 60;
    const std::size_t lineEnd = text.find('\n');
    // Without a newline `lineEnd` is npos and the limit of 60 applies. "return 1" followed by a
    // second line becomes "return 1...".
    std::string label(text.substr(0, std::min(lineEnd, kShown)));
    if (label.size() < text.size())
        label += "...";
    return label;
}

} // namespace

FzExprBase::FzExprBase() : registryIndex_(FzExprManager::Register(this)) {}

// The compiled chunk is copied too, so a copy used with the same host need not compile again.
// `staticValueValid` is left at its default of false.
FzExprBase::FzExprBase(const FzExprBase& other)
    : useSimpleValue(other.useSimpleValue), staticValue(other.staticValue),
      runInMainState(other.runInMainState), useContext(other.useContext), context(other.context),
      _expr(other._expr), chunk_(other.chunk_), origin_(other.origin_),
      registryIndex_(FzExprManager::Register(this)) {}

// `registryIndex_` is deliberately not assigned: it names this object's own entry, and taking the
// other's would make the destructor clear the wrong one.
FzExprBase& FzExprBase::operator=(const FzExprBase& other) {
    useSimpleValue = other.useSimpleValue;
    staticValue = other.staticValue;
    staticValueValid = false;
    runInMainState = other.runInMainState;
    useContext = other.useContext;
    context = other.context;
    _expr = other._expr;
    chunk_ = other.chunk_;
    origin_ = other.origin_;
    return *this;
}

FzExprBase::~FzExprBase() {
    // The index is still right after a compaction, because Clean() rewrites it for each entry it
    // keeps.
    FzExprManager::Unregister(registryIndex_);
}

void FzExprBase::SetExpr(std::string expr) {
    _expr = std::move(expr);
    // Dropping the compiled chunk makes CompiledFor compile the new text on the next run.
    chunk_ = {};
}

void FzExprBase::ApplyContext(engine::LuaHost& host,
                              const engine::GameObject* contextObject) const {
    if (!contextObject) {
        // The chunk then sees whatever slot the global last held.
        engine::Log::Error("function :  {0} need context", _expr);
        return;
    }
    std::optional<ELoadoutSlot> slot = ExprSlotResolver::SlotOf(*contextObject);
    if (!slot) {
        engine::Log::Error("expr: {0} not found context", _expr);
        // After the error the object counts as a fighter, so the chunk does not see a slot left by
        // an earlier evaluation.
        slot = ELoadoutSlot::fighter;
    }
    host.SetGlobalString(kContextGlobal, LuaSync::SlotKey(*slot));
}

const engine::LuaChunk& FzExprBase::CompiledFor(engine::LuaHost& host) const {
    // A chunk belongs to the host that compiled it, so a new host's serial forces a recompile. If
    // Compile throws, `chunk_` is unchanged and the next evaluation tries again.
    if (chunk_.host != host.serial())
        chunk_ = host.Compile(_expr);
    return chunk_;
}

const std::string& FzExprBase::Origin() const {
    static const std::string none;
    return origin_ ? *origin_ : none;
}

void FzExprBase::SetOrigin(std::string_view origin) {
    origin_ = origin.empty() ? nullptr : InternOrigin(origin);
}

void FzExprBase::ReportFailure(const std::exception& error) const {
    const std::string where = origin_ ? *origin_ + ": " : std::string();
    if (const auto* stopped = dynamic_cast<const engine::LuaLimitError*>(&error)) {
        engine::Log::Error("{0}Lua chunk \"{1}\" {2} and was stopped", where, ChunkLabel(_expr),
                           stopped->reason());
        return;
    }
    engine::Log::Error("{0}{1}", where, std::string_view(error.what()));
}

// A static context-aware value caches the result for the first object it is evaluated for; Eval
// then returns it for other objects too, until Invalidate().
template <class T> T FzExprValue<T>::EvaluateChunk(const engine::GameObject* contextObject) const {
    // Before the host exists (or after it is gone) the constant stands in, silently.
    VexaLuaClient* client = VexaLuaClient::Instance;
    engine::LuaHost* host = client ? client->host() : nullptr;
    // Nothing is cached here, so the first Eval after the host appears runs the chunk.
    if (!host)
        return simpleValue;
    try {
        // All chunks share the one global, so it has to be set right before each context-aware
        // run.
        if (useContext)
            ApplyContext(*host, contextObject);
        T result = ReadResult<T>(*host, CompiledFor(*host));
        if (!staticValue)
            return result;
        cachedValue = result;
        staticValueValid = true;
        return result;
    } catch (const std::exception& e) {
        ReportFailure(e);
        // A failure is not cached: the next Eval runs the chunk, and logs, again. The result is
        // T{}, not `simpleValue`, so a numeric value whose constant is 5 still gives 0.
        if (staticValue) {
            staticValueValid = false;
            cachedValue = T{};
        }
        return T{};
    }
}

// These match the extern templates in the header; another T needs both, plus its ReadValue and
// RemapValue instantiations below.
template class FzExprValue<float>;
template class FzExprValue<double>;
template class FzExprValue<int>;
template class FzExprValue<std::string>;

FzFloatExprValue::operator int() const {
    // The result passes through float first, so a chunk returning 16777217 gives 16777216.
    return LuaNumberToInteger<int>(Eval(nullptr));
}

template <class T>
void ReadValue(const nlohmann::json& value, FzExprValue<T>& out, engine::LoadContext& ctx) {
    if (!value.is_object()) {
        // A constant; a bad one fails in the codec of T with this place in the document.
        T constant{};
        engine::ReadValue(value, constant, ctx);
        // An earlier chunk text stays in `out` but is not run while `useSimpleValue` is set.
        out.simpleValue = constant;
        out.useSimpleValue = true;
        out.Invalidate();
        return;
    }
    engine::RejectUnknownKeys(value, {"expr", "static", "useContext", "value"}, ctx);
    std::string expr;
    if (!engine::ReadMember(value, "expr", expr, ctx))
        ctx.Fail("an expression value needs \"expr\" (or is a plain constant)");
    bool isStatic = true;
    bool useContext = false;
    T constant{};
    engine::ReadMember(value, "static", isStatic, ctx);
    engine::ReadMember(value, "useContext", useContext, ctx);
    engine::ReadMember(value, "value", constant, ctx);
    // Everything has been read into locals by now, so a throw while reading leaves `out` as it
    // was.
    out.SetExpr(std::move(expr));
    out.SetOrigin(ctx.file() + ": " + ctx.pointer());
    out.useSimpleValue = false;
    out.staticValue = isStatic;
    out.useContext = useContext;
    out.simpleValue = constant;
    out.Invalidate();
}

template void ReadValue(const nlohmann::json&, FzExprValue<float>&, engine::LoadContext&);
template void ReadValue(const nlohmann::json&, FzExprValue<double>&, engine::LoadContext&);
template void ReadValue(const nlohmann::json&, FzExprValue<int>&, engine::LoadContext&);
template void ReadValue(const nlohmann::json&, FzExprValue<std::string>&, engine::LoadContext&);

void ReadValue(const nlohmann::json& value, FzFloatExprValue& out, engine::LoadContext& ctx) {
    // The cast selects the template; without it this overload would call itself forever.
    ReadValue(value, static_cast<FzExprValue<float>&>(out), ctx);
}

template <class T> void RemapValue(FzExprValue<T>& value, const engine::RefRemapper& remapper) {
    engine::RemapValue(value.context, remapper);
}

template void RemapValue(FzExprValue<float>&, const engine::RefRemapper&);
template void RemapValue(FzExprValue<double>&, const engine::RefRemapper&);
template void RemapValue(FzExprValue<int>&, const engine::RefRemapper&);
template void RemapValue(FzExprValue<std::string>&, const engine::RefRemapper&);

void RemapValue(FzFloatExprValue& value, const engine::RefRemapper& remapper) {
    engine::RemapValue(value.context, remapper);
}

void CheckBoundValue(const FzFloatExprValue& value, const engine::FieldBound& bound,
                     engine::LoadContext& ctx) {
    if (value.useSimpleValue)
        engine::CheckBound(value.simpleValue, bound, ctx);
}

} // namespace Vexa
