/*
 * Keeps buff clones in per-slot lists sorted by priority and answers queries by running a base
 * number through one list. AddBuff either stacks onto the buff with the same id or inserts the
 * clone, then runs its callback, tint and effect; RemoveBuff takes these back. The physics step
 * ages the buffs and sends the expired ones through RemoveBuff. Buff callbacks may change the
 * lists or destroy the buff itself, so both methods check a reference again after calling one.
 */
#include "game/buffs/BuffContainer.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/buffs/BuffContainerMapper.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/weapons/WeaponControl.h"

namespace Vexa {

namespace {
constexpr std::string_view kIdleRateSlot = "idlerate";
constexpr std::string_view kFadeOutState = "effectFadeOut";
} // namespace

ENGINE_REFLECT(BuffContainer, engine::Behaviour, r) {
    r.Field("effectScale", &BuffContainer::effectScale, engine::AtLeast(0).Warn());
}

const BuffObjCompare BuffContainer::compare{};

// ---- Finding the container ---------------------------------------------------------------------

BuffContainer* BuffContainer::GetBuffContainer(engine::GameObject* obj) {
    if (!obj)
        return nullptr;
    // The object's own container is the first one the upward search meets.
    BuffContainer* nearest = obj->GetComponentInParent<BuffContainer>();
    // A disabled nearest container gives null; the search does not go on to an enabled one further
    // up.
    return nearest && nearest->enabled() ? nearest : nullptr;
}

BuffContainer* BuffContainer::GetBuffContainerWithMapper(engine::GameObject* obj,
                                                         const engine::Component* component) {
    if (!obj)
        return nullptr;
    if (BuffContainer* nearest = obj->GetComponentInParent<BuffContainer>())
        return nearest->enabled() ? nearest : nullptr;
    const auto* mapper = obj->GetComponentInParent<BuffContainerMapper>();
    if (!mapper)
        return nullptr;
    // A null `component` matches no entry. A matching entry whose container is gone or disabled
    // does not end the loop, so a later entry for the same component can still serve.
    for (const ComponentSelecter& entry : mapper->theMap) {
        if (!component || entry.component.get() != component)
            continue;
        if (BuffContainer* mapped = entry.buffContainer.get(); mapped && mapped->enabled())
            return mapped;
    }
    return nullptr;
}

float BuffContainer::Evaluate(BuffContainer* container, std::string_view slotName,
                              float baseValue) {
    // Without a container the defaults give (base + 0) × 1, the base itself. With base 2, a bias
    // of 0.5 and a multiplier of 1.5 the result is 3.75.
    BuffValue value;
    value.baseValue = baseValue;
    if (container)
        container->Eval(value, slotName);
    return value.Value();
}

// ---- Adding and removing
// -------------------------------------------------------------------------

BuffObj* BuffContainer::AddBuff(std::unique_ptr<BuffObj> buff) {
    if (!buff) {
        engine::Log::Error("[buff] {0}: no buff to add (its type makes no clone)",
                           gameObject().name());
        return nullptr;
    }
    // The id is the key for stacking and for the effect map, so buffs with an empty one would
    // stack onto each other within a slot.
    if (buff->id.empty()) {
        engine::Log::Error("[buff] buff \"{0}\" has no \"id\" (its asset leaves the field out or "
                           "empty): not added to {1}",
                           buff->name(), gameObject().name());
        return nullptr;
    }
    // Dropped without a log entry, and before EnsureSlot so that no empty slot is left behind.
    if (buff->slot == kIdleRateSlot && !gameObject().GetComponentInChildren<WeaponControl>())
        return nullptr;

    // This reference must not be used after OnApplied: a callback that adds a buff to a new slot
    // can reallocate `buffs_`.
    Slot& slot = EnsureSlot(buff->slot);
    // Ids are compared within this slot only. On a match the offered clone dies on return, and the
    // kept buff's tint and effect are not applied again.
    for (const auto& existing : slot.buffs) {
        if (existing->id == buff->id) {
            BuffObj* kept = existing.get();
            kept->OnStacked(*buff);
            return kept;
        }
    }

    BuffObj* added = buff.get();
    // Set before OnApplied and any Eval, because a buff may read its container, as the movement
    // buff does for `effectScale`.
    added->container = this;
    // Inserting after the last buff of equal or lower priority keeps the list sorted and equal
    // priorities in the order they came (a stable sort without its scratch buffer).
    const auto at = std::upper_bound(
        slot.buffs.begin(), slot.buffs.end(), *added,
        [](const BuffObj& value, const std::unique_ptr<BuffObj>& b) { return compare(value, *b); });
    // With priorities 0, 5, 5, 9 a new 5 goes to index 3, behind both older fives.
    slot.buffs.insert(at, std::move(buff));

    // OnApplied may get the buff removed again; the tint and effect steps below would then read a
    // destroyed object.
    const engine::Ref<BuffObj> alive(added);
    added->OnApplied(&gameObject());
    if (!alive)
        return nullptr;
    if (added->enableColorOverride)
        for (GamePlayObjectBase* target : GamePlayObjects())
            target->SetBuffColorOverride(*added);
    if (added->displayParticle)
        AttachParticle(*added);
    return added;
}

bool BuffContainer::RemoveBuff(BuffObj* buff) {
    // Looked up by identity in every slot, so a buff whose slot text changed is still found.
    const auto locate = [this](const BuffObj* b) -> std::pair<Slot*, std::size_t> {
        for (Slot& slot : buffs_)
            for (std::size_t i = 0; i < slot.buffs.size(); ++i)
                if (slot.buffs[i].get() == b)
                    return {&slot, i};
        return {nullptr, 0};
    };
    // Until it is found here the pointer is only compared, not dereferenced, so a buff of another
    // container just gives false.
    if (!buff || !locate(buff).first)
        return false;

    const engine::Ref<BuffObj> alive(buff);
    // The buff is still in its slot during this call, so the callback can find it there.
    buff->OnRemoved(&gameObject());
    if (!alive)
        return true;
    // OnRemoved may have changed the lists.
    const auto [slot, index] = locate(buff);
    // The callback already took the buff out of the lists, which counts as removed.
    if (!slot)
        return true;
    // Moved out before the erase so that the buff outlives the tint and effect steps, which still
    // read it; it is destroyed on return.
    std::unique_ptr<BuffObj> owned = std::move(slot->buffs[index]);
    slot->buffs.erase(slot->buffs.begin() + static_cast<std::ptrdiff_t>(index));

    if (owned->enableColorOverride)
        for (GamePlayObjectBase* target : GamePlayObjects())
            target->RemoveBuffColorOverride(*owned);

    const bool idRemains = std::any_of(slot->buffs.begin(), slot->buffs.end(),
                                       [&](const auto& b) { return b->id == owned->id; });
    if (!idRemains) {
        // The map entry goes first, so BuffParticle stops reporting an effect that is only fading
        // out.
        if (const auto it = buffParticles_.find(owned->id); it != buffParticles_.end()) {
            engine::GameObject* effect = it->second.get();
            buffParticles_.erase(it);
            ReleaseParticle(effect);
        }
    }
    return true;
}

// ---- Look-ups
// ------------------------------------------------------------------------------------

BuffObj* BuffContainer::FindBuff(std::string_view id, std::string_view slotName) const {
    if (const Slot* slot = FindSlot(slotName))
        for (const auto& b : slot->buffs)
            if (b->id == id)
                return b.get();
    return nullptr;
}

// Adds to whatever `value` already holds and resets nothing, so a reused value needs Reset()
// first.
void BuffContainer::Eval(BuffValue& value, std::string_view slotName) {
    if (Slot* slot = FindSlot(slotName))
        for (const auto& b : slot->buffs)
            b->Eval(value);
}

std::string BuffContainer::ListBuffs() const {
    std::string text = "buffs:\n";
    for (const Slot& slot : buffs_)
        for (const auto& b : slot.buffs) {
            text += "    ";
            text += b->id;
            text += '\n';
        }
    return text;
}

// The span looks straight into the slot's vector; adding or removing a buff there invalidates it.
std::span<const std::unique_ptr<BuffObj>> BuffContainer::Buffs(std::string_view slotName) const {
    if (const Slot* slot = FindSlot(slotName))
        return slot->buffs;
    return {};
}

engine::GameObject* BuffContainer::BuffParticle(std::string_view id) const {
    const auto it = buffParticles_.find(id);
    return it == buffParticles_.end() ? nullptr : it->second.get();
}

// ---- Every physics step
// --------------------------------------------------------------------------

void BuffContainer::FixedUpdate() {
    // Each slot is aged first and cleared of expired buffs after. With steps of 0.02 s, a lifeSpan
    // of 0.05 goes to 0.03, 0.01 and then -0.01, so the third step removes the buff.
    const auto dt = static_cast<float>(world().time().fixedDeltaTime);
    // Indices, not iterators: a buff's callbacks may add slots or buffs on the way.
    for (std::size_t s = 0; s < buffs_.size(); ++s) {
        for (std::size_t i = 0; i < buffs_[s].buffs.size(); ++i)
            buffs_[s].buffs[i]->OnFixedStep(dt);
        // Expired buffs are collected before any is removed, because RemoveBuff erases from the
        // very list being walked. Zero counts as expired, so a non-permanent buff with the default
        // lifeSpan goes at the next step.
        expired_.clear();
        for (const auto& b : buffs_[s].buffs)
            if (!b->permanent && b->lifeSpan <= 0)
                expired_.emplace_back(b.get());
        // Removing one buff may destroy another on this list through its OnRemoved; the reference
        // is then null and is skipped.
        for (const engine::Ref<BuffObj>& ref : expired_)
            if (BuffObj* b = ref.get())
                RemoveBuff(b);
    }
    expired_.clear();
}

// ---- Helpers
// -------------------------------------------------------------------------------------

BuffContainer::Slot* BuffContainer::FindSlot(std::string_view name) {
    for (Slot& slot : buffs_)
        if (slot.name == name)
            return &slot;
    return nullptr;
}

const BuffContainer::Slot* BuffContainer::FindSlot(std::string_view name) const {
    // The cast is only for sharing the search: the other overload changes nothing, and its result
    // becomes const again.
    return const_cast<BuffContainer*>(this)->FindSlot(name);
}

// The reference holds only until another slot is added, since that may move the vector's elements.
BuffContainer::Slot& BuffContainer::EnsureSlot(std::string_view name) {
    if (Slot* slot = FindSlot(name))
        return *slot;
    return buffs_.emplace_back(Slot{std::string(name), {}});
}

// Returns the shared member list, which the next call overwrites; use it at once and do not keep
// it.
std::vector<GamePlayObjectBase*>& BuffContainer::GamePlayObjects() {
    gamePlayObjects_.clear();
    // Inactive ones too, so a tint set while a child was active is also taken off it.
    gameObject().GetComponentsInChildren(gamePlayObjects_, true);
    return gamePlayObjects_;
}

void BuffContainer::AttachParticle(const BuffObj& buff) {
    engine::Transform& self = transform();
    engine::GameObject* effect =
        world().Instantiate(*buff.displayParticle, self.position(), glm::quat(1, 0, 0, 0), &self);
    // try_emplace leaves an existing entry alone, so the older effect under this id can be
    // released before it is replaced. The map holds one effect per id, whichever slot the buff is
    // in.
    auto [it, inserted] = buffParticles_.try_emplace(buff.id);
    if (!inserted)
        if (engine::GameObject* previous = it->second.get(); previous && previous != effect)
            ReleaseParticle(previous);
    it->second = effect;
}

void BuffContainer::ReleaseParticle(engine::GameObject* effect) {
    if (!effect)
        return;
    // Hashed once, on the first release, and shared by all containers.
    static const std::int32_t fadeOutHash = engine::Animator::StringToHash(kFadeOutState);
    if (auto* animator = effect->GetComponent<engine::Animator>();
        animator && animator->HasState(0, fadeOutHash)) {
        // The effect is only told to fade here; this method does not destroy it.
        animator->Play(fadeOutHash, 0, 0);
        return;
    }
    // Nothing would ever remove an effect that cannot fade.
    world().Destroy(effect);
}

} // namespace Vexa
