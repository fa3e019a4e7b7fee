/*
 * Finds overlapping trigger pairs among the tracked colliders and turns them into enter, stay and
 * exit events, once per Update. A collider owns a slot with its cached pose, shape and box; a
 * candidate pair is a contact linked into the lists of both its slots and indexed in active_.
 * Update keeps a fixed order: poses, grid, new pairs for the moved slots, then one pass over the
 * active contacts. Between updates slots may be added, parked or refiltered, and const queries
 * read the same slots, filling in stale ones on demand. Freed slots and contacts are reused, so an
 * index names its owner only until it is released.
 */
#include "engine/physics/ContactTracker.h"

#include <bit>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsPose.h"

namespace engine {

namespace {

// Exact float comparison: a NaN coordinate never equals itself, so such a pose counts as changed
// at each check.
bool SamePose(const b2Transform& a, const b2Transform& b) {
    return a.p.x == b.p.x && a.p.y == b.p.y && a.q.c == b.q.c && a.q.s == b.q.s;
}

} // namespace

ContactTracker::ContactTracker() {
    // Until SetLayerMasks is called, every layer pairs with every layer.
    masks_.fill(~0u);
}

void ContactTracker::SetLayerMasks(const std::array<std::uint32_t, kLayers>& masks) {
    if (masks == masks_)
        return;
    masks_ = masks;
    // Sets the flag that ends pairs now forbidden, and marks live slots moved so that pairs now
    // allowed are searched for.
    RefilterAll();
}

int ContactTracker::Add(Collider2D& collider, const Rigidbody2D* body) {
    int index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<int>(slots_.size());
        slots_.emplace_back();
        // Grows in step with slots_. A reused slot keeps its old flag: its index may still wait in
        // moveBuffer_, and a second entry would search for its pairs twice.
        inMoveBuffer_.push_back(0);
    }
    Slot& s = slots_[static_cast<std::size_t>(index)];
    s.collider = &collider;
    s.transform = &collider.transform();
    s.object = &collider.gameObject();
    s.contactHead = -1;
    s.contactCount = 0;
    Bind(index, body);
    return index;
}

// Inline: every take of a pooled copy binds its colliders again.
inline void ContactTracker::Bind(int index, const Rigidbody2D* body) {
    Slot& s = slots_[static_cast<std::size_t>(index)];
    s.body = body;
    s.isTrigger = s.collider->isTrigger();
    s.layer = s.object->layer();
    s.shapeDirty = true;
    // Makes the next Update read the pose even when the transform's hasChanged flag is off.
    s.stale = true;
    s.changed = true;
    s.refilter = false;
    // The index may still be listed from an earlier binding since the last grid build; a second
    // entry would make queries visit the collider twice.
    if (!s.sinceBuild) {
        s.sinceBuild = true;
        sinceBuild_.push_back(index);
    }
    MarkMoved(index);
}

// Leaves hasChanged and the move buffer alone, because const queries call it too. A slot refreshed
// by a query is still queued from Bind, so the next Update searches for its pairs all the same.
void ContactTracker::Refresh(const Slot& s) {
    const Transform& t = *s.transform;
    s.xf = WorldPose(t);
    const b2Vec2 scale = WorldScale(t);
    if (s.shapeDirty || scale.x != s.scale.x || scale.y != s.scale.y) {
        s.scale = scale;
        s.shape.Clear();
        s.collider->BuildShape(ToGlm(scale), s.shape);
        s.shapeDirty = false;
    }
    s.box = s.shape.ComputeAABB(s.xf);
    s.stale = false;
}

void ContactTracker::EndContacts(int index, std::vector<Event>& exits) {
    Slot& s = slots_[static_cast<std::size_t>(index)];
    while (s.contactHead != -1) {
        // DestroyContact advances contactHead, so taking the head each time empties the list. The
        // other slot is read and the exit pushed before the contact is recycled.
        const int k = s.contactHead;
        const Contact& c = contacts_[static_cast<std::size_t>(k)];
        const int other = c.slot[1 - SideOf(c, index)];
        if (c.entered)
            exits.push_back({s.collider, slots_[static_cast<std::size_t>(other)].collider});
        DestroyContact(k);
    }
    // The index stays in moveBuffer_; Update skips entries whose flag is off and drops them at the
    // end of the step.
    s.moved = false;
}

void ContactTracker::Remove(int index, std::vector<Event>& exits) {
    EndContacts(index, exits);
    Slot& s = slots_[static_cast<std::size_t>(index)];
    // colliderCount() subtracts both free and parked slots, so a slot must not count as both.
    if (s.parked) {
        s.parked = false;
        --parkedCount_;
    }
    // A null collider makes the slot not Live, which is what hides it from queries while the grid
    // or sinceBuild_ still holds its index.
    s.collider = nullptr;
    s.transform = nullptr;
    s.object = nullptr;
    s.body = nullptr;
    freeSlots_.push_back(index);
}

void ContactTracker::Park(int index, std::vector<Event>& exits) {
    Slot& s = slots_[static_cast<std::size_t>(index)];
    if (s.contactHead != -1)
        EndContacts(index, exits);
    s.moved = false;
    if (!s.parked) {
        s.parked = true;
        ++parkedCount_;
    }
}

void ContactTracker::Unpark(int index, const Rigidbody2D* body) {
    Slot& s = slots_[static_cast<std::size_t>(index)];
    if (s.parked) {
        s.parked = false;
        --parkedCount_;
    }
    Bind(index, body);
}

void ContactTracker::MarkShapeDirty(int index) {
    slots_[static_cast<std::size_t>(index)].shapeDirty = true;
}

void ContactTracker::Refilter(int index) {
    Slot& s = slots_[static_cast<std::size_t>(index)];
    s.isTrigger = s.collider->isTrigger();
    s.layer = s.object->layer();
    // The flag rechecks existing contacts; MarkMoved covers the other direction, pairs that only
    // now become allowed.
    s.refilter = true;
    MarkMoved(index);
}

// ShouldPair rejects two colliders of one body, so a new body can both end pairs and allow them.
void ContactTracker::SetBody(int index, const Rigidbody2D* body) {
    slots_[static_cast<std::size_t>(index)].body = body;
    Refilter(index);
}

void ContactTracker::RefilterAll() {
    refilterAll_ = true;
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (Live(slots_[i]))
            MarkMoved(static_cast<int>(i));
}

inline void ContactTracker::MarkMoved(int index) {
    slots_[static_cast<std::size_t>(index)].moved = true;
    if (!inMoveBuffer_[static_cast<std::size_t>(index)]) {
        inMoveBuffer_[static_cast<std::size_t>(index)] = 1;
        moveBuffer_.push_back(index);
    }
}

// Two colliders without a body have equal null bodies; the null test keeps them from passing as
// parts of the same one. The mask is read from a's side only, which relies on the matrix being
// symmetric: layers 3 and 5 test bit 5 of masks_[3].
bool ContactTracker::ShouldPair(const Slot& a, const Slot& b) const {
    return (a.isTrigger || b.isTrigger) &&
           (masks_[static_cast<std::size_t>(a.layer)] & (1u << b.layer)) != 0 &&
           a.object != b.object && (a.body == nullptr || a.body != b.body);
}

bool ContactTracker::HasContact(int a, int b) const {
    // Walk the shorter of the two lists.
    if (slots_[static_cast<std::size_t>(a)].contactCount >
        slots_[static_cast<std::size_t>(b)].contactCount)
        std::swap(a, b);
    for (int k = slots_[static_cast<std::size_t>(a)].contactHead; k != -1;) {
        const Contact& c = contacts_[static_cast<std::size_t>(k)];
        // A contact sits in two lists at once, so the link to follow depends on which of its sides
        // is a.
        const int side = SideOf(c, a);
        if (c.slot[1 - side] == b)
            return true;
        k = c.next[side];
    }
    return false;
}

void ContactTracker::CreateContact(int a, int b) {
    int k;
    if (!freeContacts_.empty()) {
        k = freeContacts_.back();
        freeContacts_.pop_back();
    } else {
        k = static_cast<int>(contacts_.size());
        contacts_.emplace_back();
    }
    Contact& c = contacts_[static_cast<std::size_t>(k)];
    // A recycled contact still carries its last flags; the reset makes it fresh, so Update tests
    // it even if neither side changes.
    c = Contact{};
    c.slot[0] = a;
    c.slot[1] = b;
    for (int side = 0; side < 2; ++side) {
        Slot& s = slots_[static_cast<std::size_t>(c.slot[side])];
        c.next[side] = s.contactHead;
        if (s.contactHead != -1) {
            Contact& head = contacts_[static_cast<std::size_t>(s.contactHead)];
            head.prev[SideOf(head, c.slot[side])] = k;
        }
        s.contactHead = k;
        ++s.contactCount;
    }
    c.dense = static_cast<int>(active_.size());
    active_.push_back(k);
}

// Unlinks the contact from both slot lists, then fills its place in active_ with the last entry.
// With active_ = {4, 7, 9}, destroying contact 4 leaves {9, 7} and gives contact 9 dense index 0.
void ContactTracker::DestroyContact(int k) {
    Contact& c = contacts_[static_cast<std::size_t>(k)];
    for (int side = 0; side < 2; ++side) {
        const int owner = c.slot[side];
        Slot& s = slots_[static_cast<std::size_t>(owner)];
        const int p = c.prev[side];
        const int n = c.next[side];
        if (p != -1) {
            Contact& pc = contacts_[static_cast<std::size_t>(p)];
            pc.next[SideOf(pc, owner)] = n;
        } else {
            s.contactHead = n;
        }
        if (n != -1) {
            Contact& nc = contacts_[static_cast<std::size_t>(n)];
            nc.prev[SideOf(nc, owner)] = p;
        }
        --s.contactCount;
    }
    const int last = active_.back();
    active_[static_cast<std::size_t>(c.dense)] = last;
    contacts_[static_cast<std::size_t>(last)].dense = c.dense;
    active_.pop_back();
    // Must follow the swap: when k is itself the last entry, the line that updates the moved
    // contact writes to c.
    c.dense = -1;
    freeContacts_.push_back(k);
}

void ContactTracker::UpdatePose(int index, Slot& s) {
    bool changed = false;
    Transform& t = *s.transform;
    if (s.stale) {
        if (t.hasChanged)
            changedTransforms_.push_back(&t);
        Refresh(s);
        changed = true;
        MarkMoved(index);
    } else if (t.hasChanged || s.shapeDirty) {
        if (t.hasChanged)
            changedTransforms_.push_back(&t);
        const b2Transform xf = WorldPose(t);
        const b2Vec2 scale = WorldScale(t);
        if (scale.x != s.scale.x || scale.y != s.scale.y) {
            s.scale = scale;
            s.shapeDirty = true;
        }
        if (s.shapeDirty) {
            s.shape.Clear();
            s.collider->BuildShape(ToGlm(s.scale), s.shape);
            s.shapeDirty = false;
            changed = true;
        }
        // A transform can be flagged yet hold the same pose; such a slot is neither searched nor
        // retested.
        if (changed || !SamePose(xf, s.xf)) {
            changed = true;
            s.xf = xf;
            s.box = s.shape.ComputeAABB(xf);
            MarkMoved(index);
        }
    }
    s.changed = changed;
}

// Expects fresh boxes and a built grid. If slots 2 and 5 both moved, the search from 5 skips 2 and
// the search from 2 makes the pair; if only 5 moved, 5 makes it.
void ContactTracker::FindPairs(int index) {
    const Slot& s = slots_[static_cast<std::size_t>(index)];
    const std::uint32_t mask = masks_[static_cast<std::size_t>(s.layer)];
    // The grid tests the layer bit first: most neighbours of a shot are shots it ignores.
    grid_.Query(s.box, mask, [&](int other) {
        if (other == index)
            return;
        const Slot& t = slots_[static_cast<std::size_t>(other)];
        // When both moved, the one with the lower slot makes the pair.
        if (t.moved && other < index)
            return;
        if (!ShouldPair(s, t) || HasContact(index, other))
            return;
        CreateContact(index, other);
    });
}

void ContactTracker::BuildGrid() {
    grid_.Clear();
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (Live(slots_[i]))
            grid_.Add(static_cast<int>(i), slots_[i].box, 1u << slots_[i].layer);
    grid_.Build();
    // The grid now holds the current boxes of these slots, so queries need not walk them aside any
    // longer.
    for (const int index : sinceBuild_)
        slots_[static_cast<std::size_t>(index)].sinceBuild = false;
    sinceBuild_.clear();
}

void ContactTracker::Update() {
    enters_.clear();
    stays_.clear();
    exits_.clear();

    changedTransforms_.clear();
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (Live(slots_[i]))
            UpdatePose(static_cast<int>(i), slots_[i]);
    // Cleared only now: colliders of one object share its transform.
    for (Transform* t : changedTransforms_)
        t->hasChanged = false;

    BuildGrid();
    for (const int index : moveBuffer_)
        if (slots_[static_cast<std::size_t>(index)].moved)
            FindPairs(index);

    for (std::size_t n = 0; n < active_.size();) {
        const int k = active_[n];
        Contact& c = contacts_[static_cast<std::size_t>(k)];
        const Slot& a = slots_[static_cast<std::size_t>(c.slot[0])];
        const Slot& b = slots_[static_cast<std::size_t>(c.slot[1])];
        bool ended = (refilterAll_ || a.refilter || b.refilter) && !ShouldPair(a, b);
        // Otherwise the last answer in touching stands, and a resting pair goes on producing stays
        // without a shape test.
        if (!ended && (c.fresh || a.changed || b.changed)) {
            ended = !b2TestOverlap(a.box, b.box);
            if (!ended)
                c.touching = ColliderShape::Overlap(a.shape, a.xf, b.shape, b.xf);
            c.fresh = false;
        }
        if (ended) {
            if (c.entered)
                exits_.push_back({a.collider, b.collider});
            DestroyContact(k); // the last contact moves into place n
            continue;
        }
        // The first touching step yields both an enter and a stay.
        if (c.touching) {
            // A collider pending destruction is silent: no new enter, no stays.
            if (!a.collider->isPendingDestroy() && !b.collider->isPendingDestroy()) {
                if (!c.entered) {
                    c.entered = true;
                    enters_.push_back({a.collider, b.collider});
                }
                stays_.push_back({a.collider, b.collider});
            }
        } else if (c.entered) {
            // The boxes still meet, so the contact is kept and a later touch reports a new enter.
            c.entered = false;
            exits_.push_back({a.collider, b.collider});
        }
        ++n;
    }

    for (const int index : moveBuffer_) {
        Slot& s = slots_[static_cast<std::size_t>(index)];
        s.moved = false;
        s.refilter = false;
        inMoveBuffer_[static_cast<std::size_t>(index)] = 0;
    }
    moveBuffer_.clear();
    refilterAll_ = false;
}

bool ContactTracker::Queryable(const Slot& s, std::uint32_t layerMask, bool hitTriggers) const {
    return Live(s) && (layerMask & (1u << s.layer)) != 0 && (hitTriggers || !s.isTrigger) &&
           !s.collider->isPendingDestroy();
}

template <class Visit>
void ContactTracker::ForEachCandidate(const b2AABB& box, std::uint32_t layerMask, bool hitTriggers,
                                      Visit&& visit) const {
    // The grid walk is not cut short; once a visitor returns false, this turns the remaining
    // callbacks into no-ops. A slot parked and taken again since the build may still be in the
    // grid with its old box, so only the sinceBuild_ walk may report it.
    bool go = true;
    // Slots added since the build are walked below, whatever the grid still holds for them;
    // layers are checked on the slots, which see a layer change at once.
    grid_.Query(box, ~0u, [&](int index) {
        const Slot& s = slots_[static_cast<std::size_t>(index)];
        if (go && !s.sinceBuild && Queryable(s, layerMask, hitTriggers))
            go = visit(s);
    });
    for (const int index : sinceBuild_) {
        const Slot& s = slots_[static_cast<std::size_t>(index)];
        if (!go || !Queryable(s, layerMask, hitTriggers))
            continue;
        if (s.stale)
            Refresh(s);
        if (b2TestOverlap(box, s.box))
            go = visit(s);
    }
}

void ContactTracker::QueryCircle(b2Vec2 center, float radius, std::uint32_t layerMask,
                                 bool hitTriggers, Visitor visit, void* context) const {
    b2AABB box;
    box.lowerBound = {center.x - radius, center.y - radius};
    box.upperBound = {center.x + radius, center.y + radius};
    ForEachCandidate(box, layerMask, hitTriggers, [&](const Slot& s) {
        // A miss yields true, which means carry on; only the visitor can end the query.
        return !s.shape.OverlapCircle(s.xf, center, radius) || visit(context, *s.collider);
    });
}

void ContactTracker::QueryPoint(b2Vec2 point, std::uint32_t layerMask, bool hitTriggers,
                                Visitor visit, void* context) const {
    b2AABB box;
    box.lowerBound = box.upperBound = point;
    ForEachCandidate(box, layerMask, hitTriggers, [&](const Slot& s) {
        return !s.shape.TestPoint(s.xf, point) || visit(context, *s.collider);
    });
}

ContactTracker::RayHit ContactTracker::RayCast(b2Vec2 p1, b2Vec2 p2, std::uint32_t layerMask,
                                               bool hitTriggers) const {
    b2Vec2 direction = p2 - p1;
    direction.Normalize();
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = 1;
    // Rays are rare (pointer picks, aiming): every live slot is tried against the ray's box.
    b2AABB box;
    box.lowerBound = b2Min(p1, p2);
    box.upperBound = b2Max(p1, p2);
    RayHit best;
    for (const Slot& s : slots_) {
        if (!Queryable(s, layerMask, hitTriggers))
            continue;
        if (s.stale)
            Refresh(s);
        if (!b2TestOverlap(box, s.box))
            continue;
        // Ends the search at once: no other hit can have a fraction below 0. If several colliders
        // contain p1, the lowest slot wins.
        if (s.shape.TestPoint(s.xf, p1))
            return {s.collider, 0, -direction};
        b2RayCastOutput out;
        if (!s.shape.RayCast(s.xf, input, out))
            continue;
        if (!best.collider || out.fraction < best.fraction) {
            best = {s.collider, out.fraction, out.normal};
            // Shortens the ray for the slots that follow: after a hit at 0.6, a shape first met at
            // 0.8 is no longer reported, while one at 0.25 replaces the best.
            input.maxFraction = out.fraction;
        }
    }
    return best;
}

} // namespace engine
