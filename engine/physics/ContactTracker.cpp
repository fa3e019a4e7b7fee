/*
 * Finds overlapping collider pairs in which at least one is a trigger, and turns changes into
 * enter, stay and exit lists. Each collider owns a slot with its pose, shape and a proxy in the
 * tree of its layer; a contact is linked into the lists of both its slots and listed in active_.
 * Update refreshes poses, then searches partners for moved slots, then tests the contacts. Slots
 * and contacts are recycled, so an index is valid only until its removal. The const queries read
 * the stored poses, not the live transforms.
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

// The slot number itself is stored in the tree's pointer field. It is never dereferenced, and it
// stays valid when slots_ reallocates.
void* ToUserData(int slot) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(slot));
}

int FromUserData(void* data) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(data));
}

// Exact comparison is intended for detecting change: any difference in the stored floats counts as
// a move.
bool SamePose(const b2Transform& a, const b2Transform& b) {
    return a.p.x == b.p.x && a.p.y == b.p.y && a.q.c == b.q.c && a.q.s == b.q.s;
}

} // namespace

// Receives each proxy whose fat box overlaps that of slot index, and creates the missing contacts.
// Returning true keeps the tree search going.
struct ContactTracker::PairQuery {
    ContactTracker* self;
    const b2DynamicTree* tree;
    int index;
    bool QueryCallback(int32 proxy) {
        const int other = FromUserData(tree->GetUserData(proxy));
        if (other == index)
            return true;
        const Slot& s = self->slots_[static_cast<std::size_t>(index)];
        const Slot& t = self->slots_[static_cast<std::size_t>(other)];
        // When both moved, the one with the lower slot makes the pair.
        if (t.moved && other < index)
            return true;
        if (!self->ShouldPair(s, t) || self->HasContact(index, other))
            return true;
        self->CreateContact(index, other);
        return true;
    }
};

// Tests the exact shape of each proxy the tree finds and hands hits to the visitor. A visitor
// returning false ends this tree's search, and stopped tells the caller to skip the remaining
// layers too.
struct ContactTracker::ShapeQuery {
    const ContactTracker* self;
    const b2DynamicTree* tree;
    b2Vec2 center;
    float radius; // negative: a point query
    bool hitTriggers;
    Visitor visit;
    void* context;
    bool stopped = false;
    bool QueryCallback(int32 proxy) {
        const Slot& t =
            self->slots_[static_cast<std::size_t>(FromUserData(tree->GetUserData(proxy)))];
        // Colliders pending destruction still hold a slot, so they have to be filtered out here.
        if ((!hitTriggers && t.isTrigger) || t.collider->isPendingDestroy())
            return true;
        const bool hit = radius < 0 ? t.shape.TestPoint(t.xf, center)
                                    : t.shape.OverlapCircle(t.xf, center, radius);
        if (hit && !visit(context, *t.collider)) {
            stopped = true;
            return false;
        }
        return true;
    }
};

// Keeps the nearest hit over several trees. The value returned to Box2D is the new ray length: the
// unchanged maxFraction ignores the proxy, a smaller fraction clips the ray, and 0 ends the cast.
struct ContactTracker::RayQuery {
    const ContactTracker* self;
    const b2DynamicTree* tree;
    bool hitTriggers;
    b2Vec2 origin;
    b2Vec2 direction;
    RayHit best;
    float RayCastCallback(const b2RayCastInput& input, int32 proxy) {
        const Slot& t =
            self->slots_[static_cast<std::size_t>(FromUserData(tree->GetUserData(proxy)))];
        if ((!hitTriggers && t.isTrigger) || t.collider->isPendingDestroy())
            return input.maxFraction;
        // Box2D's shape casts report no hit from inside a solid piece, so a start inside is
        // handled first, as a hit at fraction 0 with the normal facing back along the ray.
        if (t.shape.TestPoint(t.xf, origin)) {
            best = {t.collider, 0, -direction};
            return 0;
        }
        b2RayCastOutput out;
        if (!t.shape.RayCast(t.xf, input, out))
            return input.maxFraction;
        if (!best.collider || out.fraction < best.fraction)
            best = {t.collider, out.fraction, out.normal};
        return out.fraction;
    }
};

ContactTracker::ContactTracker() {
    // Until masks are set, every layer pairs with every other and with itself.
    masks_.fill(~0u);
}

void ContactTracker::SetLayerMasks(const std::array<std::uint32_t, kLayers>& masks) {
    // Equal masks return early because a change makes the next Update recheck all contacts and
    // search partners for all slots.
    if (masks == masks_)
        return;
    masks_ = masks;
    RefilterAll();
}

// Takes a free slot or grows slots_ and inMoveBuffer_ together, since both use the same index.
// Contacts are not created here; the slot is queued and the next Update finds its partners.
int ContactTracker::Add(Collider2D& collider, const Rigidbody2D* body) {
    int index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<int>(slots_.size());
        slots_.emplace_back();
        inMoveBuffer_.push_back(0);
    }
    Slot& s = slots_[static_cast<std::size_t>(index)];
    s.collider = &collider;
    s.transform = &collider.transform();
    s.object = &collider.gameObject();
    s.body = body;
    s.isTrigger = collider.isTrigger();
    s.layer = s.object->layer();
    s.xf = WorldPose(*s.transform);
    s.scale = WorldScale(*s.transform);
    s.shape.Clear();
    // The shape has to be built before InsertProxy, which computes the proxy's box from s.shape
    // and s.xf.
    collider.BuildShape(ToGlm(s.scale), s.shape);
    s.shapeDirty = false;
    s.contactHead = -1;
    s.contactCount = 0;
    s.changed = true;
    s.refilter = false;
    InsertProxy(index, s);
    MarkMoved(index);
    return index;
}

// Ends all contacts of the slot and frees it. Exits go to the caller's list, because exits_ is
// cleared at the start of Update, and only for contacts whose enter was reported.
void ContactTracker::Remove(int index, std::vector<Event>& exits) {
    Slot& s = slots_[static_cast<std::size_t>(index)];
    while (s.contactHead != -1) {
        const int k = s.contactHead;
        const Contact& c = contacts_[static_cast<std::size_t>(k)];
        // SideOf gives the position, 0 or 1, of this slot in the contact, so 1 minus it is the
        // partner.
        const int other = c.slot[1 - SideOf(c, index)];
        if (c.entered)
            exits.push_back({s.collider, slots_[static_cast<std::size_t>(other)].collider});
        DestroyContact(k);
    }
    trees_[static_cast<std::size_t>(s.layer)].DestroyProxy(s.proxy);
    --treeCounts_[static_cast<std::size_t>(s.layer)];
    // A null collider marks the slot as free; Update and RefilterAll skip it.
    s.collider = nullptr;
    s.transform = nullptr;
    s.object = nullptr;
    s.body = nullptr;
    s.proxy = -1;
    // The index may still be queued in moveBuffer_. Clearing moved makes Update pass over it,
    // while inMoveBuffer_ stays set so that reusing the slot before then does not queue it twice.
    s.moved = false;
    freeSlots_.push_back(index);
}

void ContactTracker::MarkShapeDirty(int index) {
    slots_[static_cast<std::size_t>(index)].shapeDirty = true;
}

// Rereads trigger state and layer. Existing contacts are rechecked through the refilter flag, and
// MarkMoved makes Update look for partners that have become allowed.
void ContactTracker::Refilter(int index) {
    Slot& s = slots_[static_cast<std::size_t>(index)];
    s.isTrigger = s.collider->isTrigger();
    const int layer = s.object->layer();
    // Each tree holds one layer, so a layer change moves the proxy to another tree. The old layer
    // must be used for the removal before s.layer is overwritten.
    if (layer != s.layer) {
        trees_[static_cast<std::size_t>(s.layer)].DestroyProxy(s.proxy);
        --treeCounts_[static_cast<std::size_t>(s.layer)];
        s.layer = layer;
        InsertProxy(index, s);
    }
    s.refilter = true;
    MarkMoved(index);
}

// Colliders on the same body do not pair, so a new body can both end contacts and allow new ones.
void ContactTracker::SetBody(int index, const Rigidbody2D* body) {
    slots_[static_cast<std::size_t>(index)].body = body;
    Refilter(index);
}

void ContactTracker::RefilterAll() {
    refilterAll_ = true;
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].collider)
            MarkMoved(static_cast<int>(i));
}

// Needs the slot's layer, shape and pose to be set. treeCounts_ has to follow each insertion and
// removal, because searches skip trees whose count is zero.
void ContactTracker::InsertProxy(int index, Slot& s) {
    s.proxy = trees_[static_cast<std::size_t>(s.layer)].CreateProxy(s.shape.ComputeAABB(s.xf),
                                                                    ToUserData(index));
    ++treeCounts_[static_cast<std::size_t>(s.layer)];
}

void ContactTracker::MarkMoved(int index) {
    slots_[static_cast<std::size_t>(index)].moved = true;
    if (!inMoveBuffer_[static_cast<std::size_t>(index)]) {
        inMoveBuffer_[static_cast<std::size_t>(index)] = 1;
        moveBuffer_.push_back(index);
    }
}

// A pair needs a trigger, a permitted layer, two different objects and no shared body. Two null
// bodies do not count as shared, so colliders without a body can pair.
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
        const int side = SideOf(c, a);
        if (c.slot[1 - side] == b)
            return true;
        // A contact sits in two lists at once; next[side] continues the list of the slot on that
        // side.
        k = c.next[side];
    }
    return false;
}

// Links a new contact at the head of both slots' lists and appends it to active_. The caller has
// already ruled out a duplicate through HasContact.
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
    // A recycled record still carries the old links and flags, so it is reset before use.
    c = Contact{};
    c.slot[0] = a;
    c.slot[1] = b;
    for (int side = 0; side < 2; ++side) {
        Slot& s = slots_[static_cast<std::size_t>(c.slot[side])];
        c.next[side] = s.contactHead;
        if (s.contactHead != -1) {
            Contact& head = contacts_[static_cast<std::size_t>(s.contactHead)];
            // The old head may hold this slot on its other side, so its side is looked up rather
            // than assumed to be the same.
            head.prev[SideOf(head, c.slot[side])] = k;
        }
        s.contactHead = k;
        ++s.contactCount;
    }
    c.dense = static_cast<int>(active_.size());
    active_.push_back(k);
}

// Unlinks the contact from both lists and recycles its record. It reports nothing, so callers
// record an exit first.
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
    // Fills the gap with the last entry instead of shifting: removing 4 from {4, 7, 9} leaves {9,
    // 7} and sets contact 9's dense to 0. dense is reset afterwards because k may itself be the
    // last entry.
    const int last = active_.back();
    active_[static_cast<std::size_t>(c.dense)] = last;
    contacts_[static_cast<std::size_t>(last)].dense = c.dense;
    active_.pop_back();
    c.dense = -1;
    freeContacts_.push_back(k);
}

// Brings the slot's pose, scale, shape and proxy up to date with its transform. Without a
// transform change or a dirty shape it only resets changed to false.
void ContactTracker::UpdatePose(int index, Slot& s) {
    bool changed = false;
    Transform& t = *s.transform;
    if (t.hasChanged || s.shapeDirty) {
        if (t.hasChanged)
            changedTransforms_.push_back(&t);
        const b2Transform xf = WorldPose(t);
        const b2Vec2 scale = WorldScale(t);
        // Scale is baked into the pieces, so a new scale needs a rebuild, whereas a move or
        // rotation only replaces xf.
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
        if (changed || !SamePose(xf, s.xf)) {
            changed = true;
            // Box2D extends the fat box along this displacement, so continued motion needs fewer
            // tree updates. It must be taken before s.xf is overwritten.
            const b2Vec2 displacement = xf.p - s.xf.p;
            s.xf = xf;
            // MoveProxy returns true when the proxy was reinserted with a new fat box. While it
            // stays within the old one, its possible partners are already known and no search is
            // queued.
            if (trees_[static_cast<std::size_t>(s.layer)].MoveProxy(
                    s.proxy, s.shape.ComputeAABB(xf), displacement))
                MarkMoved(index);
        }
    }
    s.changed = changed;
}

void ContactTracker::FindPairs(int index) {
    const Slot& s = slots_[static_cast<std::size_t>(index)];
    const b2AABB fat = trees_[static_cast<std::size_t>(s.layer)].GetFatAABB(s.proxy);
    // Only the trees of layers this one collides with.
    for (std::uint32_t mask = masks_[static_cast<std::size_t>(s.layer)]; mask != 0;
         mask &= mask - 1) {
        // Visits the set bits from lowest to highest: mask 0b1010 gives layer 1, then the loop
        // step clears that bit and leaves layer 3.
        const int layer = std::countr_zero(mask);
        if (treeCounts_[static_cast<std::size_t>(layer)] == 0)
            continue;
        PairQuery query{this, &trees_[static_cast<std::size_t>(layer)], index};
        trees_[static_cast<std::size_t>(layer)].Query(&query, fat);
    }
}

// Rebuilds the three event lists for this step. All poses are refreshed before any pair is
// searched or tested, so both sides of a contact are compared at the same moment.
void ContactTracker::Update() {
    enters_.clear();
    stays_.clear();
    exits_.clear();

    changedTransforms_.clear();
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].collider)
            UpdatePose(static_cast<int>(i), slots_[i]);
    // Cleared only now: colliders of one object share its transform.
    for (Transform* t : changedTransforms_)
        t->hasChanged = false;

    // The moved flags have to stay set through this whole loop, since PairQuery reads the
    // partner's flag to decide which side makes the pair.
    for (const int index : moveBuffer_)
        if (slots_[static_cast<std::size_t>(index)].moved)
            FindPairs(index);

    for (std::size_t n = 0; n < active_.size();) {
        const int k = active_[n];
        Contact& c = contacts_[static_cast<std::size_t>(k)];
        const Slot& a = slots_[static_cast<std::size_t>(c.slot[0])];
        const Slot& b = slots_[static_cast<std::size_t>(c.slot[1])];
        // The pairing rules are rechecked only if a side or the masks changed.
        bool ended = (refilterAll_ || a.refilter || b.refilter) && !ShouldPair(a, b);
        // If neither side changed, the previous touching result still holds and the shape test is
        // skipped. A fresh contact has no earlier result.
        if (!ended && (c.fresh || a.changed || b.changed)) {
            // A contact lives as long as the fat boxes overlap, the same condition under which
            // FindPairs finds it. The exact shapes decide only whether it is touching.
            ended = !b2TestOverlap(trees_[static_cast<std::size_t>(a.layer)].GetFatAABB(a.proxy),
                                   trees_[static_cast<std::size_t>(b.layer)].GetFatAABB(b.proxy));
            if (!ended)
                c.touching = ColliderShape::Overlap(a.shape, a.xf, b.shape, b.xf);
            c.fresh = false;
        }
        if (ended) {
            // Contacts that never reported an enter end without an exit.
            if (c.entered)
                exits_.push_back({a.collider, b.collider});
            DestroyContact(k); // the last contact moves into place n
            continue;
        }
        if (c.touching) {
            // A collider pending destruction is silent: no new enter, no stays.
            if (!a.collider->isPendingDestroy() && !b.collider->isPendingDestroy()) {
                if (!c.entered) {
                    c.entered = true;
                    enters_.push_back({a.collider, b.collider});
                }
                // The step that reports an enter also reports a stay for the same pair.
                stays_.push_back({a.collider, b.collider});
            }
        } else if (c.entered) {
            // The contact is kept because the fat boxes still overlap; touching again later gives
            // a new enter.
            c.entered = false;
            exits_.push_back({a.collider, b.collider});
        }
        ++n;
    }

    // Only queued slots can have these flags set, so there is no need to walk all slots.
    for (const int index : moveBuffer_) {
        Slot& s = slots_[static_cast<std::size_t>(index)];
        s.moved = false;
        s.refilter = false;
        inMoveBuffer_[static_cast<std::size_t>(index)] = 0;
    }
    moveBuffer_.clear();
    refilterAll_ = false;
}

// Visits the colliders that overlap or touch the circle, layer by layer from the lowest bit. The
// box only preselects proxies; ShapeQuery makes the exact test.
void ContactTracker::QueryCircle(b2Vec2 center, float radius, std::uint32_t layerMask,
                                 bool hitTriggers, Visitor visit, void* context) const {
    b2AABB box;
    box.lowerBound = {center.x - radius, center.y - radius};
    box.upperBound = {center.x + radius, center.y + radius};
    for (std::uint32_t mask = layerMask; mask != 0; mask &= mask - 1) {
        const auto layer = static_cast<std::size_t>(std::countr_zero(mask));
        if (treeCounts_[layer] == 0)
            continue;
        ShapeQuery query{this, &trees_[layer], center, radius, hitTriggers, visit, context};
        trees_[layer].Query(&query, box);
        if (query.stopped)
            return;
    }
}

void ContactTracker::QueryPoint(b2Vec2 point, std::uint32_t layerMask, bool hitTriggers,
                                Visitor visit, void* context) const {
    b2AABB box;
    box.lowerBound = box.upperBound = point;
    for (std::uint32_t mask = layerMask; mask != 0; mask &= mask - 1) {
        const auto layer = static_cast<std::size_t>(std::countr_zero(mask));
        if (treeCounts_[layer] == 0)
            continue;
        // The radius of -1 selects the exact point test in ShapeQuery.
        ShapeQuery query{this, &trees_[layer], point, -1, hitTriggers, visit, context};
        trees_[layer].Query(&query, box);
        if (query.stopped)
            return;
    }
}

// Returns the nearest hit from p1 to p2 over the chosen layers, with its fraction measured along
// the whole segment; collider is unset if nothing was hit.
ContactTracker::RayHit ContactTracker::RayCast(b2Vec2 p1, b2Vec2 p2, std::uint32_t layerMask,
                                               bool hitTriggers) const {
    b2Vec2 direction = p2 - p1;
    // The unit direction serves only for the normal of a hit that starts inside a shape; the cast
    // itself uses p1 and p2.
    direction.Normalize();
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = 1;
    RayHit best;
    for (std::uint32_t mask = layerMask; mask != 0; mask &= mask - 1) {
        const auto layer = static_cast<std::size_t>(std::countr_zero(mask));
        if (treeCounts_[layer] == 0)
            continue;
        // The best hit so far is passed in and read back, so it carries over from tree to tree.
        RayQuery query{this, &trees_[layer], hitTriggers, p1, direction, best};
        trees_[layer].RayCast(&query, input);
        best = query.best;
        if (best.collider) {
            // Nothing can be nearer than the start point, so the remaining layers are skipped.
            if (best.fraction == 0)
                break;
            // Later layers are searched only up to the current hit: after one at 0.4, the last 60
            // percent of the segment is ignored.
            input.maxFraction = best.fraction;
        }
    }
    return best;
}

} // namespace engine
