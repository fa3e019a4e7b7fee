#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "game/buffs/BuffObj.h"
#include "game/buffs/BuffValue.h"

namespace engine {
class GameObject;
} // namespace engine

namespace Vexa {

class GamePlayObjectBase;

// The active buffs of an object (usually the player's fighter), grouped by slot. It owns the
// buff clones it was given. Every physics step it counts their lifetimes down and removes the
// expired ones with their tint and their attached effect.
//
// Asking for a buffed number:
//     BuffValue v;                       // or v.Reset()
//     v.baseValue = unbuffed;
//     if (BuffContainer* c = BuffContainer::GetBuffContainer(obj)) c->Eval(v, "firerate");
//     use(v.Value());
// (BuffContainer::Evaluate does exactly that.) Eval and the step allocate nothing.
class BuffContainer final : public engine::Behaviour {
    ENGINE_OBJECT(BuffContainer)
public:
    // Strength factor read by some buffs (movement buffs scale by it).
    float effectScale = 1;

    static const BuffObjCompare compare;

    // The nearest container on `obj` or its ancestors, when it is enabled; else null.
    static BuffContainer* GetBuffContainer(engine::GameObject* obj);
    // As GetBuffContainer; when there is no container on `obj` or above it at all, the nearest
    // BuffContainerMapper above it names one for `component` (its first entry for that component
    // whose container is enabled). A disabled container above `obj` gives null, mapper or not.
    static BuffContainer* GetBuffContainerWithMapper(engine::GameObject* obj,
                                                     const engine::Component* component);
    // `baseValue` with the buffs of `slotName` of `container` (none: `baseValue` itself).
    static float Evaluate(BuffContainer* container, std::string_view slotName, float baseValue);

    // Takes a clone (see BuffObj). Returns the buff that is now active for its id: the new one,
    // or the one already in the slot that it was stacked onto (the new one is then discarded).
    // Null when it was refused (none given, an empty id) or dropped (an "idlerate" buff on an
    // object without weapon scripts).
    BuffObj* AddBuff(std::unique_ptr<BuffObj> buff);
    // Removes and destroys a buff of this container (its OnRemoved, tint and effect first).
    // False when `buff` is not one of its buffs.
    bool RemoveBuff(BuffObj* buff);
    // The buff of `slotName` with this id, or null.
    BuffObj* FindBuff(std::string_view id, std::string_view slotName) const;
    // Lets every buff of `slotName`, lowest priority first, change `value`. A slot never used
    // leaves it untouched.
    void Eval(BuffValue& value, std::string_view slotName);
    // "buffs:\n" and a line "    <id>\n" per buff, slots in the order they were first used.
    std::string ListBuffs() const;

    // The buffs of a slot in evaluation order (empty for a slot never used).
    std::span<const std::unique_ptr<BuffObj>> Buffs(std::string_view slotName) const;
    // The effect attached for a buff id, or null.
    engine::GameObject* BuffParticle(std::string_view id) const;

protected:
    void FixedUpdate() override;

private:
    struct Slot {
        std::string name;
        std::vector<std::unique_ptr<BuffObj>> buffs;
    };

    // At most a handful of slots exist, so a vector searched by name beats a map and needs no
    // std::string for the look-up.
    Slot* FindSlot(std::string_view name);
    const Slot* FindSlot(std::string_view name) const;
    Slot& EnsureSlot(std::string_view name);
    // Every gameplay object on this object and below it.
    std::vector<GamePlayObjectBase*>& GamePlayObjects();
    void AttachParticle(const BuffObj& buff);
    // Fades an effect that has the fade state, else destroys it.
    void ReleaseParticle(engine::GameObject* effect);

    // In the order the slots were first used.
    std::vector<Slot> buffs_;
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> buffParticles_;
    // Reused by the step and the tint so they allocate only until their capacity suffices.
    std::vector<engine::Ref<BuffObj>> expired_;
    std::vector<GamePlayObjectBase*> gamePlayObjects_;
};

} // namespace Vexa
