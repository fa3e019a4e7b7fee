/*
 * Writes a currency amount into a text each frame, taken from the save record or from the
 * counter's own `pivot`. A gain arrives through OnAdd, which hands it to the coin effect with the
 * same context or, failing that, adds it to the pivot. Awake puts the counter on the game
 * manager's list and OnDestroy takes it off, so code holding that list can reach it.
 */
#include "game/ui/InGameCoinUI.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/core/Currency.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameDataModel.h"
#include "game/ui/AddCoinEffect.h"

namespace Vexa {

ENGINE_REFLECT(InGameCoinUI, engine::Behaviour, r) {
    r.Field("currencyType", &InGameCoinUI::currencyType)
        .Field("coins", &InGameCoinUI::coins)
        .Field("prefix", &InGameCoinUI::prefix)
        .Field("defered", &InGameCoinUI::defered)
        .Field("pivot", &InGameCoinUI::pivot);
}

void InGameCoinUI::Awake() {
    Register();
    if (defered)
        DeferedDisplay();
}

void InGameCoinUI::OnDestroy() {
    Unregister();
}

// The search makes a repeated call harmless: a counter already listed is not added again.
void InGameCoinUI::Register() {
    GameManager* manager = GameManager::Instance;
    if (!manager)
        return;
    auto& list = manager->ingameCoinUIs;
    if (std::find(list.begin(), list.end(), this) == list.end())
        list.emplace_back(this);
}

void InGameCoinUI::Unregister() {
    GameManager* manager = GameManager::Instance;
    if (!manager)
        return;
    auto& list = manager->ingameCoinUIs;
    // Counters gone without unregistering read as null; they go too.
    std::erase_if(list,
                  [this](const engine::Ref<InGameCoinUI>& ui) { return !ui || ui.get() == this; });
}

std::uint32_t InGameCoinUI::Stored() const {
    const GameManager* manager = GameManager::Instance;
    if (!manager || !manager->gameData)
        return 0;
    switch (currencyType) {
    case ECurrency::Gold:
        return manager->gameData->gold;
    case ECurrency::Diamond:
        return manager->gameData->diamond;
    case ECurrency::WMSpring:
        break;
    }
    return 0;
}

std::uint32_t InGameCoinUI::Shown() const {
    return defered || currencyType == ECurrency::WMSpring ? pivot : Stored();
}

void InGameCoinUI::AddPivot(std::uint32_t num) {
    pivot = SaturatingAdd(pivot, num);
}

// A larger amount is ignored whole, not clamped: with a pivot of 30, taking 50 leaves 30, where
// the unsigned subtraction would wrap to a huge number.
void InGameCoinUI::SubPivot(std::uint32_t num) {
    if (pivot >= num)
        pivot -= num;
}

// Reads the record at this moment, so a count from the old amount needs this call before the gain
// is stored.
void InGameCoinUI::DeferedDisplay() {
    pivot = Stored();
    defered = true;
}

void InGameCoinUI::StopDeferedDisplay() {
    defered = false;
    Display(Shown());
}

void InGameCoinUI::Update() {
    Display(Shown());
}

void InGameCoinUI::Display(std::uint32_t value) {
    engine::ui::Text* text = coins.get();
    // `displayed_` is signed and wider than the amount, so its -1 equals no amount and a first
    // value of 0 is still written. Without a text it stays unchanged, and a text set later gets
    // its number.
    if (!text || displayed_ == value)
        return;
    displayed_ = value;
    text->text = prefix + std::to_string(value);
}

// When an effect takes the number, the pivot is left alone here.
void InGameCoinUI::OnAdd(std::uint32_t number, std::string_view context) {
    if (!SpawnCoinAddEffect(number, context))
        AddPivot(number);
}

engine::GameObject* InGameCoinUI::SpawnCoinAddEffect(std::uint32_t number,
                                                     std::string_view context) {
    std::vector<AddCoinEffect*> effects;
    world().FindObjectsOfType(effects);
    for (AddCoinEffect* effect : effects) {
        if (effect->contexId != context)
            continue;
        engine::Log::Info("[coin effect] found rewardEffect: {0}", effect->gameObject().name());
        // Set before the animation and Show, so the effect starts with its count in place.
        effect->coinsToSpawn = number;
        if (engine::Animator* animator = effect->animator.get())
            animator->Play("spawnCoin", 0);
        effect->Show();
        return &effect->gameObject();
    }
    return nullptr;
}

} // namespace Vexa
