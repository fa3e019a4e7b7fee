#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "game/script/FzExprValue.h"

namespace engine {
struct FieldBound;
class GameObject;
class LoadContext;
class RefRemapper;
} // namespace engine

namespace Vexa {

// A float expression value that several holders read as one: copies share the value object
// (its definition and its cache), so whatever changes it, a new constant written into it or a
// fresh evaluation, is seen by every holder. Assigning a float gives the holder a new constant
// object of its own. Never empty.
class SharedFzFloatExprValue {
public:
    SharedFzFloatExprValue() : value_(std::make_shared<FzFloatExprValue>()) {}
    SharedFzFloatExprValue(float init) : value_(std::make_shared<FzFloatExprValue>(init)) {}

    float Eval(const engine::GameObject* contextObject = nullptr) const {
        return value_->Eval(contextObject);
    }
    operator float() const { return Eval(nullptr); }

    // The shared value object.
    FzFloatExprValue& value() const { return *value_; }
    FzFloatExprValue* operator->() const { return value_.get(); }
    bool SharesWith(const SharedFzFloatExprValue& other) const { return value_ == other.value_; }

private:
    std::shared_ptr<FzFloatExprValue> value_;
};

// The data form of FzFloatExprValue; what is read becomes a value object of this holder's own.
void ReadValue(const nlohmann::json& value, SharedFzFloatExprValue& out, engine::LoadContext& ctx);
void RemapValue(SharedFzFloatExprValue& value, const engine::RefRemapper& remapper);
void CheckBoundValue(const SharedFzFloatExprValue& value, const engine::FieldBound& bound,
                     engine::LoadContext& ctx);

} // namespace Vexa
