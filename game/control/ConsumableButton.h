#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine::ui {
class Button;
}

namespace Vexa {

class Player;

// An on-screen button that spends one of the first player's consumables: interactable exactly
// while one can be used, its label showing how many are left, and a click uses one. The button
// (engine::ui::Button) sits on the same object.
// JSON fields: countText.
class ConsumableButton : public engine::Behaviour {
    ENGINE_OBJECT(ConsumableButton)
public:
    engine::Ref<engine::ui::Text> countText;

    // Uses one when available (what a click does).
    void OnClicked();

protected:
    ConsumableButton() = default;
    virtual bool Available(const Player& player) const = 0;
    virtual int Count(const Player& player) const = 0;
    virtual void Use(Player& player) = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The game manager's first player, when there is one.
    static Player* FirstPlayer();

    int listener_ = -1;
    // The count the label shows, so it is written only when it changes.
    int shownCount_ = -1;
};

// Spends a bomb.
class BoombButton final : public ConsumableButton {
    ENGINE_OBJECT(BoombButton)
protected:
    bool Available(const Player& player) const override;
    int Count(const Player& player) const override;
    void Use(Player& player) override;
};

// Spends a super weapon.
class UltWeaponButton final : public ConsumableButton {
    ENGINE_OBJECT(UltWeaponButton)
protected:
    bool Available(const Player& player) const override;
    int Count(const Player& player) const override;
    void Use(Player& player) override;
};

} // namespace Vexa
