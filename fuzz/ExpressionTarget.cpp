// Expression chunks: an input is the chunk text of an expression value, run by the game's
// interpreter host as a number, an integer and a text.
#include <chrono>
#include <cstddef>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/lua/LuaLimiter.h"
#include "fuzz/FuzzTarget.h"
#include "game/script/FzExprValue.h"
#include "game/script/LuaMaster.h"
#include "game/script/VexaLuaClient.h"

namespace Vexa::fuzz {

namespace {

template <class Value> void Evaluate(const std::string& text) {
    Value value;
    value.SetExpr(text);
    value.useSimpleValue = false;
    value.Eval();
}

constexpr engine::LuaLimits kFuzzLimits{.instructionBudget = 1'000'000,
                                        .memoryCap = std::size_t{32} << 20,
                                        .timeLimit = std::chrono::milliseconds(200)};

class ExpressionTarget final : public FuzzTarget {
public:
    void Run(std::span<const std::uint8_t> input) override {
        const std::string text(AsText(input));
        // A fresh interpreter for each input: what one chunk leaves in the globals must not
        // decide how the next one runs, or a finding would not repeat on its own.
        engine::GameObject* lua = world_.CreateGameObject("Lua");
        lua->AddComponent<LuaMaster>();
        // The host's own limits end runaway chunks; tighter ones keep a fuzz run fast.
        VexaLuaClient::Instance->host()->SetLimits(kFuzzLimits);
        Evaluate<FzFloatExprValue>(text);
        Evaluate<FzExprValue<int>>(text);
        Evaluate<FzExprValue<std::string>>(text);
        world_.DestroyImmediate(lua);
    }

private:
    engine::World world_;
};

} // namespace

std::unique_ptr<FuzzTarget> MakeExpressionTarget() {
    return std::make_unique<ExpressionTarget>();
}

} // namespace Vexa::fuzz
