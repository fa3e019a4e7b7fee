/*
 * Holds the shared combo and turns its level into a score multiplier. Instance creates the object
 * on demand and Reset destroys it, so a reference must not be kept across a Reset.
 */
#include "game/level/Combo.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"

namespace Vexa {

ENGINE_REFLECT(Combo, engine::DataAsset, r) {
    r.Field("comboLevel", &Combo::comboLevel)
        .Field("currentComboKilled", &Combo::currentComboKilled)
        .Field("currentComboAddition", &Combo::currentComboAddition);
}

namespace {
// A static inside a function is built on the first call, so use during start-up does not depend on
// initialisation order.
std::unique_ptr<Combo>& Shared() {
    static std::unique_ptr<Combo> shared;
    return shared;
}
} // namespace

Combo& Combo::Instance() {
    if (!Shared())
        Shared() = std::make_unique<Combo>();
    return *Shared();
}

void Combo::Reset() {
    Shared().reset();
}

bool Combo::exists() {
    return Shared() != nullptr;
}

int Combo::IncreaseLevelBy(int x) {
    comboLevel += x;
    return comboLevel;
}

int Combo::DecreaseLevelBy(int x) {
    comboLevel = std::max(0, comboLevel - x);
    return comboLevel;
}

int Combo::ResetLevel() {
    comboLevel = 0;
    currentComboAddition = 0;
    return comboLevel;
}

// A score of 100 at level 2 with factor 1.5 gives 100 * 3 * 1.5 = 450; at level 0 the multiplier
// is 1.
int Combo::CalcScore(int score) const {
    const float factor = GameManager::Instance ? GameManager::Instance->comboScoreFactor : 1.0f;
    return static_cast<int>(static_cast<float>(score * (comboLevel + 1)) * factor);
}

} // namespace Vexa
