#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "engine/data/DataAsset.h"

namespace Vexa {

class Assembly;
class FighterBase;

// One player: spawns and removes the player's fighter. The game manager keeps the players and
// spawns them at each level start.
class Player final : public engine::DataAsset {
    ENGINE_OBJECT(Player)
public:
    // The record used for the last spawn (at creation: the fighter description's default).
    std::shared_ptr<Assembly> assembly;
    // The spawned fighter's root object.
    engine::Ref<engine::GameObject> fighterRoot;

    // Spawns the fighter `fighterOverride` (empty: the save record's selected fighter) with
    // `assemblyOverride` (null: the save record's assembly for that fighter), its root placed
    // at the level progress plus the game manager's `playerSpawnOffset`. Null, logged, when
    // there is no game manager or the fighter's item has no template.
    engine::GameObject* SpawnGameObject(bool withLoadout, std::string_view fighterOverride = {},
                                        std::shared_ptr<Assembly> assemblyOverride = nullptr);
    // Instantiates a ready-made fighter template (test drives); the weapons under its fighter
    // take it as their barrels' host.
    engine::GameObject* SpawnGameObject(const engine::GameObject& prefab);
    void DestroyGameObject();
    // The fighter of the last spawn; null before one or once it is gone.
    FighterBase* GetFighter() const;

    // A fighter with a bomb (super weapon) that can fire, and at least one left in the save.
    bool BombAvialable() const;
    bool UltPowerAvialable() const;
    // The saved counts of "bomb" and "superpower".
    int BombCount() const;
    int UltWeaponCount() const;
    // Fire one when available; false when nothing fired.
    bool UseBomb();
    bool UseUltWeapon();

private:
    engine::Ref<FighterBase> fighter;
};

} // namespace Vexa
