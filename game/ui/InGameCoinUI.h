#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/log/EnumNames.h"

namespace engine::ui {
class Text;
}

namespace Vexa {

enum class ECurrency { Gold = 0, Diamond = 1, WMSpring = 2 };
ENGINE_ENUM_NAMES(ECurrency, Gold, Diamond, WMSpring);

// A coin or diamond counter. While deferred it shows its own `pivot` instead of the save
// record's amount, so flying coins can count it up from the old amount as they land.
// `WMSpring` counters show their pivot only. Registers itself with the game manager.
//
// JSON fields: "currencyType", "coins", "prefix", "defered", "pivot".
class InGameCoinUI final : public engine::Behaviour {
    ENGINE_OBJECT(InGameCoinUI)
public:
    ECurrency currencyType = ECurrency::Gold;
    engine::Ref<engine::ui::Text> coins;
    // Written before the number (an inline coin or diamond picture).
    std::string prefix;
    bool defered = false;
    // The amount shown while deferred.
    std::uint32_t pivot = 0;

    void Register();
    void Unregister();
    void AddPivot(std::uint32_t num);
    // Only when the pivot holds at least `num`.
    void SubPivot(std::uint32_t num);
    // The pivot starts at the stored amount and is shown instead of it.
    void DeferedDisplay();
    void StopDeferedDisplay();
    // Plays the coin effect of `context`; without one the amount goes to the pivot at once.
    void OnAdd(std::uint32_t number, std::string_view context);
    // The first coin effect in the loaded scenes whose context is `context`, shown with
    // `number` coins; null when there is none.
    engine::GameObject* SpawnCoinAddEffect(std::uint32_t number, std::string_view context);

    // The amount the counter shows now.
    std::uint32_t Shown() const;

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // The save record's amount of the currency (0 without one, and for WMSpring).
    std::uint32_t Stored() const;
    void Display(std::uint32_t value);

    // The value written last (none yet: -1), so the text is rebuilt only on a change.
    std::int64_t displayed_ = -1;
};

} // namespace Vexa
