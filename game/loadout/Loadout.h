#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/loadout/LoadoutSlot.h"

namespace Vexa {

class FighterBase;

// The component on every installable item's template: which item the object is, the slot the
// assembler installed it in and its level. In play it flies to its socket on the fighter (its
// FollowingMovement), drifts away when the fighter dies until a new fighter reclaims it, plays
// an upgrade effect when it levels up, and in the hangar spins away when it is replaced.
// JSON fields: fighterID, tier, rarity, loadoutType, isEmpty, unlockPrice1, unlockPrice2,
// autoEquipWhenUnlock, sizeScaleInUI, installedInSlot, itemID, parentID, iconForDefault,
// unableInUI, dismissed, ingameUpgradeEffect, loadoutObj, newNotifier, equipmentUIImage,
// replacements, level.
class Loadout : public engine::Behaviour {
    ENGINE_OBJECT(Loadout)
public:
    // A sprite renderer of the item and the texture it shows.
    struct TextureReplacement {
        ENGINE_RECORD(TextureReplacement)
    public:
        engine::Ref<engine::SpriteRenderer> spriteRenderer;
        std::string filename;
    };

    // The fighter this variant belongs to.
    std::string fighterID;
    int tier = 0;
    int rarity = 0;
    // The item type (`type` of the item data; every engine object already has type(), and a
    // component's "type" key in data names its component type).
    ELoadoutType loadoutType = ELoadoutType::undefined;
    // The template of an empty-slot icon.
    bool isEmpty = false;
    int unlockPrice1 = 0;
    int unlockPrice2 = 0;
    // Switched off whenever the loadout is shown outside play.
    std::vector<engine::Ref<engine::GameObject>> unableInUI;
    // Replaced in the hangar: flies off and is destroyed.
    bool dismissed = false;
    bool autoEquipWhenUnlock = false;
    // Effect template played on a level-up in play.
    engine::Ref<engine::GameObject> ingameUpgradeEffect;
    // Where the upgrade effect is attached; the loadout itself when unset.
    engine::Ref<engine::GameObject> loadoutObj;
    float sizeScaleInUI = 1;
    // The new-item marker.
    engine::Ref<engine::GameObject> newNotifier;
    // Shown outside play.
    engine::Sprite equipmentUIImage;
    std::vector<TextureReplacement> replacements;
    // Set by the assembler.
    ELoadoutSlot installedInSlot = ELoadoutSlot::rescurer;
    // The item id of the template; a variant built for a fighter carries its design's id.
    std::string itemID;
    // The design a fighter variant derives from; "" once built from the design.
    std::string parentID;
    bool iconForDefault = false;

    // The current level, fractional after in-level boosts.
    float Level() const { return level_; }
    void SetLevel(float level) { level_ = level; }
    // Adds 1 (or `boost`), plays the upgrade effect and republishes the slot levels.
    void LevelUp();
    void LevelUp(float boost);

    // The fighter died: the loadout stops following, its first weapon goes off and it drifts
    // away from the fighter with a decaying speed.
    void OnPlayerDead(FighterBase& fighter);
    // A new fighter takes the loadout back: it follows again, under the fighter's root, and its
    // first weapon is on.
    void OnPlayerReclaimed(FighterBase& fighter);
    // The fighter leaves the level: the loadout may leave the playable rectangle with it.
    void OnFighterLeave(FighterBase& fighter);
    // Replaced in the hangar: spins off along its up axis, detached, and is destroyed 3 s later.
    void EquipUIDismiss();
    // The first fighter under the loadout's parent, or null (outside play).
    FighterBase* GetFighter() const;
    // The following movement flies to the socket named after the installed slot.
    void UpdateFollowingSocket();
    void PlayInGameUpgradeEffect();

    bool losted() const { return losted_; }
    float exploSpeed() const { return exploSpeed_; }
    glm::vec2 exploDir() const { return exploDir_; }
    float dismissSpeed() const { return dismissSpeed_; }
    float rotatDir() const { return rotatDir_; }

    // Seconds a dismissed loadout flies before it is destroyed.
    static constexpr float kDismissLifetime = 3;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    // Republishes the slot levels to Lua and reruns the context-aware values.
    void InvalidateSlotLevels();
    void SetFirstWeaponEnabled(bool enabled);
    // What a loadout shown outside play (in the hangar) changes on itself.
    void ShowOutsidePlay();
    void Drift(float dt);
    void FlyOff(float dt, float now);

    bool losted_ = false;
    float lostedTime_ = 0;
    glm::vec2 exploDir_{0.0f};
    float exploSpeed_ = 0;
    float rotatDir_ = 1;
    float dismissRotationRate_ = 60;
    float dismissTimeStart_ = 0;
    float dismissSpeed_ = 4;
    float dismissAcc_ = 30;
    float level_ = 0;
};

} // namespace Vexa
