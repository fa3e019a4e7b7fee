#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/loadout/LoadoutSlot.h"

namespace engine {
class World;
}

namespace Vexa {

class Assembly;
class GameManager;
struct PlayerItem;

// What an assembly may build and how; every switch is on except ignoreLDPLimit.
struct AssembleConfig {
    // Make a new root object named "Player Root".
    bool createRoot = true;
    // Carried; the assembler does not read it.
    bool playerComponentMoveWithLevel = true;
    // The anchor's position modifier keeps the fighter in the playable rectangle.
    bool playerStayInRect = true;
    bool assembleFighter = true;
    bool assembleLoadout = true;
    // Carried; the assembler does not read it.
    bool assembleWeapon = true;
    // Attach a controller to the anchor.
    bool withController = true;
    // Leave weapons enabled.
    bool enableWeapon = true;
    // Carried; the assembler does not read it.
    bool assembleAtSocketLocation = true;
    // Where loadouts start in the hangar display.
    glm::vec3 startLocation{0.0f};
    // Assemble regardless of the LDP budget (a level-0 entry then gets level 1).
    bool ignoreLDPLimit = false;
};

// The objects one assembly works on: made by it (root, anchor, fighter) or given by the caller
// when loadouts join a fighter that exists.
struct AssembleContext {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> fighterAnchor;
    engine::Ref<engine::GameObject> fighter;
    std::string fighterID;
    // Not read.
    int type = 0;
    AssembleConfig config;
    // The target is the hangar's display rather than play.
    bool equipPanel = false;
};

// Builds a fighter from an assembly record: the fighter's template under an anchor inside a
// root, its main weapon chosen by the player's attack level, its controller, buff container and
// scrolling, its sockets placed where the player put them, and then each installed loadout,
// which flies in to its socket, as far as the LDP budget reaches. Reads the game manager's item
// data, fighter descriptions and save record.
class Assemblers {
public:
    explicit Assemblers(engine::World& world) : world_(world) {}
    virtual ~Assemblers() = default;

    // The entry point: builds every entry of `assembly` in its order. False, logged, only when
    // there is no game manager with a save record to read the levels and items from.
    bool AssembleUsingAssembly(AssembleContext& ctx, const Assembly& assembly);
    // AssembleLoadout for the loadout types, AssembleFighter for `fighter`; null for no
    // template or any other type.
    engine::GameObject* Assemble(AssembleContext& ctx, const engine::GameObject* prefab,
                                 ELoadoutType type, ELoadoutSlot slot);
    // The anchor, or null when fighters may not be assembled or there is no template.
    engine::GameObject* AssembleFighter(AssembleContext& ctx, const engine::GameObject* prefab);
    // The loadout instance, or null when loadouts may not be assembled or there is no template.
    engine::GameObject* AssembleLoadout(AssembleContext& ctx, const engine::GameObject* prefab,
                                        ELoadoutSlot slot);
    // Disables every weapon and weapon script on `root` and below.
    static void DisableWeapons(engine::GameObject& root);
    // The slots an item of `type` goes into (see LoadoutSlot.h).
    static std::vector<ELoadoutSlot> GetSlotsByLoadoutType(ELoadoutType type) {
        return Vexa::GetSlotsByLoadoutType(type);
    }

    // Instantiates `prefab` at `pos` with no rotation.
    virtual engine::GameObject* CreateFromPrefab(const engine::GameObject& prefab, glm::vec3 pos);

private:
    // One entry of a record: its level, the budget, the fighter's variant of the item.
    void AssembleEntry(AssembleContext& ctx, GameManager& manager, const PlayerItem& item,
                       ELoadoutSlot slot, bool isEmpty, int& budget);
    // The main weapon for the player's attack level, under the fighter as its weaponNode.
    void AttachMainWeapon(const AssembleContext& ctx, engine::GameObject& fighter);
    void AttachController(engine::GameObject& anchor);
    // Each socket of the fighter where the save record places it for this fighter's item.
    void PlaceSockets(engine::GameObject& fighter, const engine::GameObject& prefab);
    // Points the loadout's following movements at the fighter's socket for `slot`.
    void FollowFighter(const AssembleContext& ctx, engine::GameObject& loadout, ELoadoutSlot slot);
    // A loadout on the hangar's display: visible, quick to its socket, touchable, and without
    // what only play shows.
    static void ShowInHangar(engine::GameObject& loadout);
    // Where a loadout starts: below the view in play, so it flies in.
    glm::vec3 LoadoutStart(const AssembleContext& ctx) const;

    engine::World& world_;
};

} // namespace Vexa
