#pragma once

#include <string>

#include "game/carousel/WrappingItemScrollViewUI.h"
#include "game/loadout/LoadoutSlot.h"

namespace Vexa {

struct PlayerItem;

// What the loadout carousel needs of the hangar's equipment panel.
class ILoadoutEquipper {
public:
    virtual ~ILoadoutEquipper() = default;
    // Equips the item the player centred in the carousel's slot.
    virtual void SelectCurrentLoadOut(const PlayerItem& item) = 0;
    // The panel's height, canvas units; shown items are scaled by it.
    virtual float PanelHeight() const = 0;
};

// The carousel of one slot's items for one fighter (five items to the view's width). It starts
// on the item the fighter has equipped there, equips the item the player centres (through the
// equipment panel), titles it with its name, or its locked name, and its upgrade value, and
// snaps at once when a slow throw ends on its first or last item.
//
// JSON fields: those of WrappingItemScrollViewUI, "uiFighterScaleRatio", "fighterID", "slot".
class LoadOutScrollViewUI : public WrappingItemScrollViewUI {
    ENGINE_OBJECT(LoadOutScrollViewUI)
public:
    float uiFighterScaleRatio = 10;
    // Set by the hangar; without one nothing is equipped and items scale by this view's height.
    ILoadoutEquipper* equipmentPanel = nullptr;
    std::string fighterID;
    ELoadoutSlot slot = ELoadoutSlot::rescurer;

    float GetItemWidth() const override;
    void JumpToNearest(int templateIndex) override;
    const PlayerItem* CenteredItem() const;
    // The item shown by `icon` (a cached icon of this carousel), or null.
    const PlayerItem* ItemShownBy(const engine::GameObject* icon) const;

protected:
    void Start() override;
    std::unique_ptr<IconCache> CreateIconCache() override;
    void OnFocused() override;
    void CheckCanStartSnap() override;
    void OnDragged(glm::vec3 dragOffset) override;
    void SetUIFighterScale(engine::Transform& icon) override;

private:
    const PlayerItem* titled_ = nullptr;
    int titledLevel_ = -1;
};

// The carousel's title markup for an item at equip level `level`: "<%id.Lock%>" at level 0,
// else "<%id%>" and the upgrade value in percent (the first number of `upgradeText` × 100).
std::string LoadOutTitle(std::string_view itemID, int level, std::string_view upgradeText);

} // namespace Vexa
