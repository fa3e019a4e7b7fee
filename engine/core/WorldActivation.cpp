#include "engine/core/World.h"

#include <algorithm>
#include <bit>

#include "engine/core/Behaviour.h"

namespace engine {

// Parents first, children in order (what a recursion would do, without a call per object);
// descends only below the objects `visit` accepts. `visit` never calls back into the world, so
// one stack serves every walk.
template <class Visit> void World::VisitPreOrder(GameObject& root, Visit&& visit) {
    std::vector<GameObject*>& stack = visitStack_;
    stack.push_back(&root);
    while (!stack.empty()) {
        GameObject& o = *stack.back();
        stack.pop_back();
        if (!visit(o))
            continue;
        for (auto child = o.children_.rbegin(); child != o.children_.rend(); ++child)
            stack.push_back(child->get());
    }
}

void World::OnActiveChanged(GameObject& object) {
    const GameObject* parent = object.parent_;
    const bool parentActive = parent ? parent->activeInHierarchy_ : object.scene() != nullptr;
    const bool shouldBeActive = object.activeSelf_ && parentActive && !object.destroying_;
    // The checks ActivateTree and DeactivateTree would make again hold here: a childless object
    // (a pooled copy, switched all the time) goes straight to its own switch.
    if (shouldBeActive && !object.activeInHierarchy_) {
        if (object.children_.empty())
            ActivateLeaf(object);
        else
            ActivateTree(object);
    } else if (!shouldBeActive && object.activeInHierarchy_) {
        if (object.children_.empty())
            DeactivateLeaf(object);
        else
            DeactivateTree(object);
    }
}

// The hot part of activation is inline below: pooled copies switch on and off all the time, so
// a component that only goes live again, or only stops being live, costs a few flag tests and
// nothing else. Everything with a hook to call is queued and handled once the whole subtree is
// switched, as before.

namespace {
constexpr std::uint32_t kPhaseHooks = kHookFixedUpdate | kHookUpdate | kHookLateUpdate;
static_assert(kHookFixedUpdate == 1 && kHookUpdate == 2 && kHookLateUpdate == 4,
              "phase bit i is list i");
} // namespace

// Only the lists of the phases its type has: usually one.
void World::RegisterUpdates(Behaviour& b) {
    for (std::uint32_t bits = b.hooks_ & kPhaseHooks; bits != 0; bits &= bits - 1)
        lists_[std::countr_zero(bits)].Add(&b);
    b.inLists_ = true;
}

// Destruction: the behaviour never comes back, so its entries are free for others.
void World::ForgetUpdates(Behaviour& b) {
    for (std::uint32_t bits = b.hooks_ & kPhaseHooks; bits != 0; bits &= bits - 1)
        lists_[std::countr_zero(bits)].Forget(&b);
}

// A behaviour that goes live again wakes its dormant entries by being live; the dispatch running
// now (if any) passes it over, as it does newcomers.
inline void World::Revive(Behaviour& b) {
    b.revivedIn_ = dispatching_;
    if (!b.inLists_)
        RegisterUpdates(b);
}

// The two hooks every switch calls are virtual calls here, not calls through CallHook's member
// pointer, and enabling is inline in ActivateComponent, its only caller.
inline void World::EnableComponent(Component& c) {
    c.live_ = true;
    if (Behaviour* b = c.asBehaviour()) {
        if (b->started_)
            Revive(*b);
        else
            QueueStart(*b);
    }
    if (c.hooks_ & kHookOnEnable) {
        try {
            c.OnEnable();
        } catch (...) {
            ReportHookException(c, "OnEnable");
        }
    }
}

void World::DisableComponent(Component& c) {
    // Its list entries go dormant with it.
    c.live_ = false;
    if (Behaviour* b = c.asBehaviour(); b && b->liveRoutineCount() > 0)
        routines_.StopAll(b);
    if (c.hooks_ & kHookOnDisable) {
        try {
            c.OnDisable();
        } catch (...) {
            ReportHookException(c, "OnDisable");
        }
    }
}

void World::ActivateComponent(Component& c) {
    if (c.pendingDestroy_ || c.destroyed_ || c.live_)
        return;
    if (!c.awoken_) {
        AwakeComponent(c);
        if (!c.gameObject_->activeInHierarchy_ || c.live_ || c.pendingDestroy_)
            return;
    }
    const Behaviour* b = c.asBehaviour();
    if (!b || b->enabled_)
        EnableComponent(c);
}

// Goes live at once when that calls no hook (awake, started, no OnEnable); false: it needs the
// full activation, after the subtree is switched.
inline bool World::QuickActivate(Component& c) {
    if (c.live_ || c.pendingDestroy_ || c.destroyed_)
        return true;
    if (!c.awoken_ || (c.hooks_ & kHookOnEnable))
        return false;
    Behaviour* b = c.asBehaviour();
    if (!b) {
        c.live_ = true;
        return true;
    }
    if (!b->enabled_)
        return true;
    if (!b->started_)
        return false;
    c.live_ = true;
    Revive(*b);
    return true;
}

// Stops being live at once when that calls no hook and stops no routine.
inline bool World::QuickDeactivate(Component& c) {
    if (!c.live_)
        return true;
    if (c.hooks_ & kHookOnDisable)
        return false;
    if (const Behaviour* b = c.asBehaviour(); b && b->liveRoutineCount() > 0)
        return false;
    c.live_ = false;
    return true;
}

void World::AwakeComponent(Component& c) {
    c.awoken_ = true;
    c.hooks_ = c.type().hooks;
    CallHook(c, &Component::Awake, "Awake");
}

void World::QueueStart(Behaviour& b) {
    if (b.pendingStartIndex_ >= 0)
        return;
    b.pendingStartIndex_ = static_cast<int>(pendingStarts_.size());
    pendingStarts_.push_back(&b);
}

void World::ActivateTree(GameObject& root) {
    {
        const GameObject* parent = root.parent_;
        const bool parentActive = parent ? parent->activeInHierarchy_ : root.scene() != nullptr;
        if (!root.activeSelf_ || !parentActive || root.activeInHierarchy_ || root.destroying_)
            return;
    }
    if (root.children_.empty()) {
        ActivateLeaf(root);
        return;
    }
    // Flags and tags first, so the whole subtree is active and findable when the first hook runs.
    const std::size_t begin = hookQueue_.size();
    VisitPreOrder(root, [this](GameObject& o) {
        if (!o.activeSelf_ || o.activeInHierarchy_ || o.destroying_)
            return false;
        o.activeInHierarchy_ = true;
        if (o.pendingDestroy_)
            return true;
        if (o.tagList_)
            AddToTagIndex(o);
        // Components from 1: the transform, always first, has no activation hooks.
        const std::size_t count = o.components_.size();
        for (std::size_t k = 1; k < count; ++k)
            if (Component& c = *o.components_[k]; !QuickActivate(c))
                hookQueue_.push_back({&c, c.instanceId()});
        return true;
    });
    RunHookQueue(begin, [this](Component& c) {
        // A hook may have switched the object off again or destroyed it.
        const GameObject& o = *c.gameObject_;
        if (o.activeInHierarchy_ && !o.pendingDestroy_)
            ActivateComponent(c);
    });
}

void World::DeactivateTree(GameObject& root) {
    if (!root.activeInHierarchy_)
        return;
    if (root.children_.empty()) {
        DeactivateLeaf(root);
        return;
    }
    const std::size_t begin = hookQueue_.size();
    VisitPreOrder(root, [this](GameObject& o) {
        if (!o.activeInHierarchy_)
            return false;
        o.activeInHierarchy_ = false;
        if (o.inTagIndex_)
            RemoveFromTagIndex(o);
        const std::size_t count = o.components_.size();
        for (std::size_t k = 1; k < count; ++k)
            if (Component& c = *o.components_[k]; !QuickDeactivate(c))
                hookQueue_.push_back({&c, c.instanceId()});
        return true;
    });
    RunHookQueue(begin, [this](Component& c) {
        if (c.live_)
            DisableComponent(c);
    });
}

namespace {
// `visit` on each component of `o` after its transform, in order, while `go()` holds; a call that
// changes the component list (adds or destroys one at once) starts the walk over.
template <class Go, class Visit> void WalkComponents(const GameObject& o, Go&& go, Visit&& visit) {
    std::uint32_t version = o.componentsVersion();
    for (std::size_t k = 1; k < o.components().size(); ++k) {
        if (!go())
            return;
        visit(*o.components()[k]);
        if (o.componentsVersion() != version) {
            version = o.componentsVersion();
            k = 0;
        }
    }
}

// The components of one object that a quick switch left for their hooks, by index: a copy
// usually has one to three. More than fit are walked for in full.
class LeftComponents {
public:
    // `quick` on each component of `o` after its transform, noting those it leaves.
    template <class Quick> LeftComponents(const GameObject& o, Quick&& quick) {
        const std::size_t count = o.components().size();
        for (std::size_t k = 1; k < count; ++k)
            if (!quick(*o.components()[k]))
                Note(k);
    }
    bool empty() const { return count_ == 0 && !overflow_; }

    // `visit` on the noted components in order while `go()` holds; should a call change the
    // component list, or more be left than were noted, every component is walked instead
    // (`visit` passes over those already done).
    template <class Go, class Visit> void ForEach(const GameObject& o, Go&& go, Visit&& visit) {
        if (!overflow_) {
            const std::uint32_t version = o.componentsVersion();
            for (std::size_t i = 0; i < count_; ++i) {
                if (!go())
                    return;
                visit(*o.components()[index_[i]]);
                if (o.componentsVersion() != version)
                    break;
            }
            if (o.componentsVersion() == version)
                return;
        }
        WalkComponents(o, go, visit);
    }

private:
    static constexpr std::size_t kMax = 8;
    void Note(std::size_t k) {
        if (count_ < kMax && k <= 0xffff)
            index_[count_++] = static_cast<std::uint16_t>(k);
        else
            overflow_ = true;
    }

    std::uint16_t index_[kMax];
    std::size_t count_ = 0;
    bool overflow_ = false;
};
} // namespace

// A single object needs no queue to have its flags and tags set before the first hook: first the
// components that need no hook go live, then the others in component order (those already live
// are passed over when a hook makes the walk start over).
void World::ActivateLeaf(GameObject& o) {
    o.activeInHierarchy_ = true;
    if (o.pendingDestroy_)
        return;
    if (o.tagList_)
        AddToTagIndex(o);
    LeftComponents left(o, [this](Component& c) { return QuickActivate(c); });
    if (left.empty())
        return;
    // A hook may have switched the object off again or destroyed it.
    left.ForEach(
        o, [&] { return o.activeInHierarchy_ && !o.pendingDestroy_; },
        [this](Component& c) { ActivateComponent(c); });
}

// The same the other way round; it stops should a hook switch the object on again.
void World::DeactivateLeaf(GameObject& o) {
    o.activeInHierarchy_ = false;
    if (o.inTagIndex_)
        RemoveFromTagIndex(o);
    LeftComponents left(o, [this](Component& c) { return QuickDeactivate(c); });
    if (left.empty())
        return;
    left.ForEach(
        o, [&] { return !o.activeInHierarchy_; },
        [this](Component& c) {
            if (c.live_)
                DisableComponent(c);
        });
}

// The queued components from `begin` on, in walk order, but those an earlier hook destroyed at
// once; hooks that switch other objects queue theirs behind and handle them before returning,
// so the queue ends where it began.
template <class Handle> void World::RunHookQueue(std::size_t begin, Handle&& handle) {
    const std::size_t end = hookQueue_.size();
    for (std::size_t i = begin; i < end; ++i) {
        const QueuedHook queued = hookQueue_[i];
        if (ObjectTable::Resolve(queued.id) == queued.component)
            handle(*queued.component);
    }
    hookQueue_.resize(begin);
}

void World::OnEnabledChanged(Behaviour& b) {
    if (!b.gameObject_->activeInHierarchy_ || b.pendingDestroy_)
        return;
    if (b.enabled_)
        ActivateComponent(b);
    else if (b.live_)
        DisableComponent(b);
}

void World::OnComponentAdded(Component& c) {
    if (c.gameObject_->activeInHierarchy_)
        ActivateComponent(c);
}

void World::DropPendingStart(Behaviour& b) {
    if (b.pendingStartIndex_ < 0)
        return;
    pendingStarts_[static_cast<std::size_t>(b.pendingStartIndex_)] = nullptr;
    b.pendingStartIndex_ = -1;
    // Objects made and destroyed between phases leave holes; squeeze them out now and then.
    if (++pendingStartHoles_ > 64 && pendingStartHoles_ * 2 > pendingStarts_.size() &&
        startsRunning_ == 0)
        CompactPendingStarts(0);
}

void World::CompactPendingStarts(std::size_t from) {
    std::erase(pendingStarts_, nullptr);
    pendingStartHoles_ = 0;
    for (std::size_t i = from; i < pendingStarts_.size(); ++i)
        pendingStarts_[i]->pendingStartIndex_ = static_cast<int>(i);
}

void World::RunPendingStarts() {
    if (pendingStarts_.empty())
        return;
    // This batch runs in creation order; starts requested while it runs wait for the next phase.
    CompactPendingStarts(0);
    const std::size_t count = pendingStarts_.size();
    std::stable_sort(pendingStarts_.begin(), pendingStarts_.end(), [](Behaviour* a, Behaviour* b) {
        return a->creationSeq() < b->creationSeq();
    });
    CompactPendingStarts(0);
    ++startsRunning_;
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = pendingStarts_[i];
        if (!b)
            continue; // destroyed by an earlier Start of this batch
        pendingStarts_[i] = nullptr;
        b->pendingStartIndex_ = -1;
        if (!b->live_ || b->started_ || b->pendingDestroy_)
            continue;
        b->started_ = true;
        CallHook(*b, &Behaviour::Start, "Start");
        if (b->live_ && !b->pendingDestroy_)
            RegisterUpdates(*b);
    }
    --startsRunning_;
    pendingStarts_.erase(pendingStarts_.begin(),
                         pendingStarts_.begin() + static_cast<std::ptrdiff_t>(count));
    CompactPendingStarts(0);
}

} // namespace engine
