/*
 * Turns an assembly record into live objects. AssembleUsingAssembly walks the entries in order,
 * and AssembleEntry settles level, budget and variant before Assemble sends the template down the
 * fighter or the loadout path. The context links the steps: the fighter path stores the anchor and
 * fighter in it, and a loadout built afterwards reads the fighter from it as the object to follow.
 * Levels and socket positions come from the save record, templates from the item database. The
 * hangar's display takes the same route, but ignores the budget and switches the loadouts' weapons
 * off.
 */
#include "game/loadout/Assemblers.h"

#include <algorithm>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ForEachComponentBelow.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/buffs/BuffContainer.h"
#include "game/combat/ControllerBase.h"
#include "game/combat/FighterBase.h"
#include "game/core/GameManager.h"
#include "game/core/RunSummary.h"
#include "game/level/LevelInfo.h"
#include "game/loadout/Assembly.h"
#include "game/loadout/Loadout.h"
#include "game/loadout/SocketContainer.h"
#include "game/movement/CommonPositionModifier.h"
#include "game/movement/FollowingMovement.h"
#include "game/persistence/FighterDescription.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/ItemDatabase.h"
#include "game/weapons/WeaponBase.h"
#include "game/weapons/WeaponControl.h"

namespace Vexa {

using engine::Log;

namespace {

// glm's constructor takes w first, so this is the identity rotation.
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

// The desktop program steers with mouse and keys; the touch controller is for touch screens.
constexpr std::string_view kDesktopController = "ControllerDesktop";
// How fast loadouts fly to their sockets on the hangar's display.
constexpr float kHangarFollowSpeed = 20;

// The id the fighter goes by: the context's, else the record's fighter entry, else the given
// fighter's own.
std::string FighterIdOf(const AssembleContext& ctx, const Assembly& assembly) {
    if (!ctx.fighterID.empty())
        return ctx.fighterID;
    // A fighter entry without an itemID counts as no entry, and the fighter in the context is
    // asked next.
    if (const auto entry = assembly.GetSlot(ELoadoutSlot::fighter); entry && entry->itemID)
        return *entry->itemID;
    const engine::GameObject* fighter = ctx.fighter.get();
    const FighterBase* base = fighter ? fighter->GetComponent<FighterBase>() : nullptr;
    return base ? base->fighterID : std::string();
}

} // namespace

bool Assemblers::AssembleUsingAssembly(AssembleContext& ctx, const Assembly& assembly) {
    GameManager* manager = GameManager::Instance;
    if (!manager || !manager->gameData) {
        Log::Error("[Assemble] no game manager with a save record: nothing is assembled");
        return false;
    }
    int budget = manager->gameData->GetMaxLDP();
    // Without createRoot the caller's root is used; if that is empty too, the anchor and the
    // loadouts are not given a parent here.
    if (ctx.config.createRoot)
        ctx.root = world_.CreateGameObject("Player Root");
    // Settled before the loop, because each entry's level and variant are looked up by this id,
    // even for entries that come before the fighter's own.
    ctx.fighterID = FighterIdOf(ctx, assembly);
    // A record without equipment counts as success, with nothing built beyond the root.
    if (!assembly.itemEquipments)
        return true;
    // A loadout follows whatever ctx.fighter holds when its turn comes. When the fighter is built
    // from this same record, its entry therefore has to come first; a loadout ahead of it would be
    // given no object to follow.
    for (const auto& [key, entry] : *assembly.itemEquipments) {
        if (!entry)
            continue;
        const std::string_view id = entry->itemID ? std::string_view(*entry->itemID) : "";
        const PlayerItem* item = manager->itemDatabase().GetItemByID(id);
        if (!item) {
            Log::Warning("[Assemble] no item '{0}' for slot {1}: skipped", id, entry->slot);
            continue;
        }
        // A shield in a striker slot would fly to the wrong socket and be counted twice.
        if (GameDataModel::SlotToType(entry->slot) != item->type) {
            Log::Warning("[Assemble] item '{0}' ({1}) does not go into slot {2}: skipped", id,
                         item->type, entry->slot);
            continue;
        }
        AssembleEntry(ctx, *manager, *item, entry->slot, entry->isEmpty, budget);
    }
    return true;
}

void Assemblers::AssembleEntry(AssembleContext& ctx, GameManager& manager, const PlayerItem& item,
                               ELoadoutSlot slot, bool isEmpty, int& budget) {
    const bool isFighter = item.type == ELoadoutType::fighter;
    const bool unlimited = ctx.config.ignoreLDPLimit || ctx.equipPanel;
    const int effective =
        manager.gameData->GetItemEffectiveEquipLevel(item.id, ctx.fighterID, slot);
    // When the limit is ignored, level 0 becomes 1 and level 3 stays 3. On the hangar's display
    // without that switch, level 0 stays 0 and the item is still built.
    const int level = ctx.config.ignoreLDPLimit && effective == 0 ? 1 : effective;
    // Not owned or not upgraded: nothing to fly.
    if (level == 0 && !unlimited && !isFighter)
        return;
    // One point of budget per level, and nothing for the fighter. The same number is handed to the
    // Loadout as its level below.
    const int cost = isFighter ? 0 : level;
    // The budget is shared by the entire record and spent in entry order, so earlier entries go
    // first. With a budget of 5 and levels 3, 3 and 1, the first entry leaves 2, the second takes
    // it to -1 and is skipped, and the third is skipped at -2, since the cost of a skipped entry
    // stays deducted.
    budget -= cost;
    if (budget < 0 && !unlimited) {
        Log::Info("not enough ldp for item {0}", item.id);
        return;
    }
    // The variant supplies the template, the type and the logged id. The level lookup above, and
    // the fighter's id and the run summary below, keep the id of the item named in the record.
    const PlayerItem* variant = manager.itemDatabase().GetSubItem(ctx.fighterID, item.id);
    if (!variant)
        variant = &item;
    Log::Info("[Assemble]{0}", variant->id);
    engine::GameObject* instance = Assemble(ctx, variant->prefab.get(), variant->type, slot);
    if (instance && !isEmpty)
        if (Loadout* loadout = instance->GetComponent<Loadout>()) {
            loadout->SetLevel(static_cast<float>(cost));
            manager.InvalidatSlotLevels();
        }
    // For a fighter, Assemble returns the anchor, so the fighter itself is reached through the
    // context.
    if (isFighter)
        if (engine::GameObject* fighter = ctx.fighter.get())
            if (FighterBase* base = fighter->GetComponent<FighterBase>())
                base->fighterID = item.id;
    // The run summary takes in only what is flown: items on the hangar's display and entries
    // marked empty are left out.
    if (instance && !ctx.equipPanel && !isEmpty) {
        if (isFighter)
            RunSummary::NoteFlownFighter(item.id, ctx.config.assembleLoadout);
        else
            RunSummary::NoteFlownLoadout(slot, item.id);
    }
}

engine::GameObject* Assemblers::Assemble(AssembleContext& ctx, const engine::GameObject* prefab,
                                         ELoadoutType type, ELoadoutSlot slot) {
    if (!prefab)
        return nullptr;
    // Relies on ELoadoutType listing the loadout types before `fighter`; a loadout type placed
    // after it would yield null here.
    if (static_cast<int>(type) < static_cast<int>(ELoadoutType::fighter))
        return AssembleLoadout(ctx, prefab, slot);
    if (type == ELoadoutType::fighter)
        return AssembleFighter(ctx, prefab);
    return nullptr;
}

// Builds from the outside in: the anchor under the root, then the fighter under the anchor. The
// anchor carries what moves the pair, the position modifier and the controller, while buffs,
// sockets and the main weapon belong to the fighter. Both objects are stored in the context on the
// way, where FollowFighter later finds the fighter.
engine::GameObject* Assemblers::AssembleFighter(AssembleContext& ctx,
                                                const engine::GameObject* prefab) {
    Log::Info("assemble fighter");
    if (!ctx.config.assembleFighter || !prefab)
        return nullptr;
    engine::GameObject* anchor = world_.CreateGameObject("FighterBodyAnchor");
    ctx.fighterAnchor = anchor;
    if (engine::GameObject* root = ctx.root.get())
        anchor->transform().SetParent(&root->transform(), false);
    engine::GameObject* fighter = CreateFromPrefab(*prefab, glm::vec3(0.0f));
    ctx.fighter = fighter;
    // The anchor is returned even when the fighter could not be made, so a result that is not null
    // does not prove that ctx.fighter is set.
    if (!fighter)
        return anchor;
    // Whatever looks for the object tagged "Player" expects the fighter's FighterBase there.
    const bool isFighter = fighter->GetComponent<FighterBase>() != nullptr;
    // AttachMainWeapon dereferences the FighterBase without a check, so this test is its
    // precondition.
    if (isFighter)
        AttachMainWeapon(ctx, *fighter);
    fighter->transform().SetParent(&anchor->transform());
    if (isFighter)
        fighter->SetTag("Player");

    auto* scrolling = anchor->AddComponent<CommonPositionModifier>();
    scrolling->moveWithLevelScrolling = true;
    scrolling->stayInPlayableRect = ctx.config.playerStayInRect;

    // The anchor carries the controller; one left on the fighter would steer it twice.
    std::vector<ControllerBase*> stray;
    for (const auto& component : fighter->components())
        if (auto* controller = dynamic_cast<ControllerBase*>(component.get()))
            stray.push_back(controller);
    // Destroyed in a second pass, because immediate destruction could change the component list
    // while the first loop is still walking it.
    for (ControllerBase* controller : stray)
        world_.DestroyImmediate(controller);
    fighter->AddComponent<BuffContainer>();
    if (ctx.config.withController)
        AttachController(*anchor);

    PlaceSockets(*fighter, *prefab);
    // Comes after AttachMainWeapon, so that the weapon added there is disabled as well.
    if (!ctx.config.enableWeapon)
        DisableWeapons(*fighter);
    return anchor;
}

// Replaces the fighter's main weapon. The old node is destroyed and weaponNode cleared before
// anything is looked up, so each early return after that leaves the fighter with no main weapon
// rather than the old one. The choice depends on ctx.fighterID, which must be set by then.
void Assemblers::AttachMainWeapon(const AssembleContext& ctx, engine::GameObject& fighter) {
    FighterBase& base = *fighter.GetComponent<FighterBase>();
    if (engine::GameObject* old = base.weaponNode.get())
        world_.DestroyImmediate(old);
    base.weaponNode = nullptr;
    const GameManager* manager = GameManager::Instance;
    const FighterDescription* desc = manager ? manager->GetFighterDesc(ctx.fighterID) : nullptr;
    if (!desc || desc->weaponsByATK.empty())
        return;
    const int atk = manager->gameData ? manager->gameData->GetPropertyValue("atk") : 0;
    const int count = static_cast<int>(desc->weaponsByATK.size());
    const int step = desc->weaponStepLevel;
    // Each `step` points of attack move one entry up the list. With a step of 10 and four weapons,
    // an attack of 25 gives index 2, and 90 gives 9, which is clamped to 3. A step of 0 selects
    // the first weapon instead of dividing by zero. The list is known not to be empty here, which
    // keeps the upper bound from falling below 0.
    const int index = std::clamp(step != 0 ? atk / step : 0, 0, count - 1);
    const engine::GameObject* weapon = desc->weaponsByATK[static_cast<std::size_t>(index)].get();
    Log::Info("[player weapon by atk] use weapon at {0}, obj: {1}", index,
              weapon ? std::string_view(weapon->name()) : std::string_view("none"));
    if (!weapon)
        return;
    engine::GameObject* node =
        world_.Instantiate(*weapon, glm::vec3(0.0f), kNoRotation, &fighter.transform());
    base.weaponNode = node;
    if (!node)
        return;
    // The barrels fire from the fighter's own sockets.
    engine::ForEachComponentBelow<WeaponBase>(*node, [&](WeaponBase& gun) {
        // Guns without this flag keep the socket owner they came with.
        if (gun.autoBarrelSockeOwner)
            gun.barrelSocketOwner = &fighter;
    });
}

void Assemblers::AttachController(engine::GameObject& anchor) {
    // The controllers are looked up by name: which one exists depends on the input devices the
    // program was built for.
    const engine::TypeInfo* type = engine::TypeRegistry::Find(kDesktopController);
    // A failure here costs only the steering; the rest of the fighter is still assembled.
    if (!type || !anchor.AddComponent(*type))
        Log::Warning("[Assemble] no controller {0}: the fighter is not steered",
                     kDesktopController);
}

// Needs the template as well as the instance, because the item is found by its template. Sockets
// are moved in the containers on the fighter itself, not in those of its children, and their z
// becomes 0.
void Assemblers::PlaceSockets(engine::GameObject& fighter, const engine::GameObject& prefab) {
    const GameManager* manager = GameManager::Instance;
    if (!manager || !manager->gameData)
        return;
    // A template that is no item of the database has no stored socket positions.
    const PlayerItem* item = manager->itemDatabase().GetItemByPrefab(&prefab);
    if (!item)
        return;
    for (const auto& component : fighter.components()) {
        auto* container = dynamic_cast<SocketContainer*>(component.get());
        if (!container || component->isPendingDestroy())
            continue;
        for (auto& [name, socket] : container->sockets) {
            const glm::vec2 at = manager->gameData->GetLoadoutSocketPosition(item->id, name);
            socket.position = glm::vec3(at, 0.0f);
        }
    }
}

engine::GameObject* Assemblers::AssembleLoadout(AssembleContext& ctx,
                                                const engine::GameObject* prefab,
                                                ELoadoutSlot slot) {
    if (!ctx.config.assembleLoadout) {
        Log::Warning("not allow to assemble loadout, skip");
        return nullptr;
    }
    if (!prefab)
        return nullptr;
    engine::GameObject* instance = CreateFromPrefab(*prefab, LoadoutStart(ctx));
    if (!instance)
        return nullptr;
    if (Loadout* loadout = instance->GetComponent<Loadout>()) {
        // UpdateFollowingSocket derives the socket name from installedInSlot, so the slot has to
        // be stored first; otherwise the loadout would head for the socket of the slot set in its
        // template.
        loadout->installedInSlot = slot;
        loadout->UpdateFollowingSocket();
    }
    if (engine::GameObject* root = ctx.root.get())
        instance->transform().SetParent(&root->transform(), false);
    FollowFighter(ctx, *instance, slot);
    if (ctx.equipPanel)
        ShowInHangar(*instance);
    // On the hangar's display weapons are off whatever enableWeapon says.
    if (!ctx.config.enableWeapon || ctx.equipPanel)
        DisableWeapons(*instance);
    return instance;
}

void Assemblers::FollowFighter(const AssembleContext& ctx, engine::GameObject& loadout,
                               ELoadoutSlot slot) {
    engine::GameObject* fighter = ctx.fighter.get();
    const std::string slotName(engine::EnumName(slot));
    // Without the slot's socket the loadout would head for the world's origin; it keeps to the
    // fighter's own origin instead.
    if (fighter && !SocketContainer::GetSocket(fighter, slotName)) {
        Log::Warning("[Assemble] fighter {0} has no socket {1}: the loadout keeps to the fighter",
                     ctx.fighterID, slotName);
        auto* sockets = fighter->GetComponent<SocketContainer>();
        if (!sockets)
            sockets = fighter->AddComponent<SocketContainer>();
        // Stored on the fighter itself, because followers refer to their socket by name.
        sockets->sockets.Set(slotName, Socket(slotName, glm::vec3(0.0f), 0.0f, 0.0f));
    }
    engine::ForEachComponentBelow<FollowingMovement>(loadout, [&](FollowingMovement& follow) {
        follow.followingObject = fighter;
        // In a striker slot each following movement of the loadout gets the slot's socket. For
        // other slots only the one reached by UpdateFollowingSocket was given the name, and any
        // others keep their own.
        if (slot == ELoadoutSlot::striker0 || slot == ELoadoutSlot::striker1)
            follow.followingSocketName = slotName;
        // LoadoutStart returns the origin for the display; the configured start is applied here,
        // to the objects that carry the movement.
        if (ctx.equipPanel)
            follow.transform().SetPosition(ctx.config.startLocation);
    });
}

void Assemblers::ShowInHangar(engine::GameObject& loadout) {
    if (auto* sprite = loadout.GetComponent<engine::SpriteRenderer>())
        sprite->SetEnabled(true);
    if (auto* follow = loadout.GetComponent<FollowingMovement>())
        follow->maxSpeed = kHangarFollowSpeed;
    // The display picks loadouts by touch.
    loadout.AddComponent<engine::BoxCollider2D>();
    // Loadout::Start hides these objects only when it finds no fighter near the loadout. On the
    // display there can be one, so they are hidden here too.
    if (const Loadout* item = loadout.GetComponent<Loadout>())
        for (const auto& object : item->unableInUI)
            if (engine::GameObject* off = object.get())
                off->SetActive(false);
}

glm::vec3 Assemblers::LoadoutStart(const AssembleContext& ctx) const {
    if (ctx.equipPanel)
        return glm::vec3(0.0f);
    const LevelInfo* level = LevelInfo::Instance();
    // In play the start is one unit below the playable rectangle: a lower edge at y = -5 gives -6.
    // Without a level the edge counts as 0, which gives -1.
    const float bottom = level ? level->PlayableRect().yMin() : 0.0f;
    return glm::vec3(0.0f, bottom - 1.0f, 0.0f);
}

void Assemblers::DisableWeapons(engine::GameObject& root) {
    engine::ForEachComponentBelow<WeaponBase>(root,
                                              [](WeaponBase& weapon) { weapon.SetEnabled(false); });
    engine::ForEachComponentBelow<WeaponControl>(
        root, [](WeaponControl& control) { control.SetEnabled(false); });
}

// Fighter and loadout templates both pass through this virtual method, so an override affects
// both. The main weapon does not: AttachMainWeapon instantiates it directly.
engine::GameObject* Assemblers::CreateFromPrefab(const engine::GameObject& prefab, glm::vec3 pos) {
    engine::GameObject* instance = world_.Instantiate(prefab, pos, kNoRotation);
    if (instance)
        Log::Info("spawn prefab at {0}", instance->transform().position());
    return instance;
}

} // namespace Vexa
