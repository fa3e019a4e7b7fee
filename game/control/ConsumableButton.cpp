/*
 * Keeps an on-screen button in step with the first player's consumables. The base class hooks the
 * click in Start, refreshes the button and label in Update and unhooks in OnDestroy, while the two
 * subclasses choose which consumable is asked about and used.
 */
#include "game/control/ConsumableButton.h"

#include <string>

#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "game/combat/Player.h"
#include "game/core/GameManager.h"

namespace Vexa {

ENGINE_REFLECT(ConsumableButton, engine::Behaviour, r) {
    r.Field("countText", &ConsumableButton::countText);
}
ENGINE_REFLECT(BoombButton, ConsumableButton, r) {}
ENGINE_REFLECT(UltWeaponButton, ConsumableButton, r) {}

Player* ConsumableButton::FirstPlayer() {
    const GameManager* manager = GameManager::Instance;
    return manager ? manager->GetPlayer(0) : nullptr;
}

void ConsumableButton::Start() {
    if (auto* button = GetComponent<engine::ui::Button>())
        listener_ = button->onClick.AddListener([this] { OnClicked(); });
}

void ConsumableButton::OnDestroy() {
    // A negative listener_ means that Start registered nothing, so there is nothing to remove.
    if (auto* button = GetComponent<engine::ui::Button>(); button && listener_ >= 0)
        button->onClick.RemoveListener(listener_);
}

void ConsumableButton::OnClicked() {
    // Checked again at the click, because interactable holds the answer of the last Update and may
    // be out of date.
    if (Player* player = FirstPlayer(); player && Available(*player))
        Use(*player);
}

void ConsumableButton::Update() {
    const Player* player = FirstPlayer();
    if (!player)
        return;
    if (auto* button = GetComponent<engine::ui::Button>())
        button->interactable = Available(*player);
    const int count = Count(*player);
    engine::ui::Text* label = countText.get();
    // shownCount_ starts at -1, so a first count of 0 is still written. Without a label it stays
    // unchanged, and a label set later gets its text.
    if (label && count != shownCount_) {
        label->text = std::to_string(count);
        shownCount_ = count;
    }
}

bool BoombButton::Available(const Player& player) const {
    return player.BombAvialable();
}
int BoombButton::Count(const Player& player) const {
    return player.BombCount();
}
void BoombButton::Use(Player& player) {
    player.UseBomb();
}

bool UltWeaponButton::Available(const Player& player) const {
    return player.UltPowerAvialable();
}
int UltWeaponButton::Count(const Player& player) const {
    return player.UltWeaponCount();
}
void UltWeaponButton::Use(Player& player) {
    player.UseUltWeapon();
}

} // namespace Vexa
