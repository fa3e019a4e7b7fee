#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include <box2d/b2_collision.h>

#include "engine/physics/BroadGrid.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

// Trigger contacts of every enabled collider, found without Box2D's body simulation.
//
// Box2D 2.4 makes no contact unless one body is dynamic, and projectiles, pickups and most
// enemies are moved through their transforms without a body. Giving each of them a dynamic
// Box2D body would make the solver integrate thousands of bodies every step only to have their
// poses overwritten. Instead every step refreshes the bounds of the colliders whose transforms
// moved, rebuilds a BroadGrid over all bounds, and lets only the moved colliders look for new
// partners there; the layer matrix is checked before anything else, so dense swarms of
// mutually ignoring projectiles cost a bit test per neighbour. Pairs live as contacts while
// their bounds touch and are tested exactly only when one side moved. Solid colliders of bodies
// are also simulated by Box2D; this tracker only reports trigger pairs (one side a trigger)
// between different objects and bodies.
//
// Steady state allocates nothing: slots, contacts, the grid and event lists keep their capacity.
class ContactTracker {
public:
    static constexpr int kLayers = 32;

    struct Event {
        Collider2D* a;
        Collider2D* b;
    };

    ContactTracker();

    // The collision matrix: bit b of masks[l] when layer l collides with layer b (symmetric).
    void SetLayerMasks(const std::array<std::uint32_t, kLayers>& masks);
    std::uint32_t layerMask(int layer) const { return masks_[static_cast<std::size_t>(layer)]; }

    // Starts tracking; the collider is paired from the next Update. Returns its slot. Its pose
    // and shape are read when first needed (the next Update or query), not here: a collider
    // switched on is usually placed next, and one switched off again before the step costs none.
    int Add(Collider2D& collider, const Rigidbody2D* body);
    // Stops tracking; contacts that had reported an enter are appended to `exits` (the removed
    // collider first), so the caller can report them while both colliders still exist.
    void Remove(int slot, std::vector<Event>& exits);
    // Stops tracking as Remove does, but keeps the slot for the collider: a parked slot pairs with
    // nothing and no query finds it. Unpark tracks it again, with its layer, trigger flag, body,
    // pose and shape read anew. Pooled copies go off and on this way.
    void Park(int slot, std::vector<Event>& exits);
    void Unpark(int slot, const Rigidbody2D* body);
    bool IsParked(int slot) const { return slots_[static_cast<std::size_t>(slot)].parked; }
    // Calls `visit(collider)` for every collider with a slot, parked ones included.
    template <class Visit> void ForEachCollider(Visit&& visit) const {
        for (const Slot& s : slots_)
            if (s.collider)
                visit(*s.collider);
    }

    // The shape is rebuilt at the next Update.
    void MarkShapeDirty(int slot);
    // Rereads the collider's layer and trigger flag; its pairs are checked again at the next
    // Update (pairs now forbidden end there, with an exit).
    void Refilter(int slot);
    void SetBody(int slot, const Rigidbody2D* body);
    // Every pair is checked against the collision matrix again.
    void RefilterAll();

    // One physics step: reads moved transforms (and clears their hasChanged flag), finds new
    // pairs, tests the pairs that moved, and fills enters(), stays() and exits().
    void Update();
    const std::vector<Event>& enters() const { return enters_; }
    const std::vector<Event>& stays() const { return stays_; }
    const std::vector<Event>& exits() const { return exits_; }

    std::size_t colliderCount() const { return slots_.size() - freeSlots_.size() - parkedCount_; }
    std::size_t contactCount() const { return active_.size(); }

    // Queries over the current poses, skipping colliders pending destruction (and triggers
    // unless `hitTriggers`). `visit(context, collider)` returns false to stop.
    using Visitor = bool (*)(void* context, Collider2D& collider);
    void QueryCircle(b2Vec2 center, float radius, std::uint32_t layerMask, bool hitTriggers,
                     Visitor visit, void* context) const;
    void QueryPoint(b2Vec2 point, std::uint32_t layerMask, bool hitTriggers, Visitor visit,
                    void* context) const;
    struct RayHit {
        Collider2D* collider = nullptr;
        float fraction = 1;
        b2Vec2 normal{0, 0};
    };
    // The first hit along p1 → p2; a ray that starts inside a collider hits it at fraction 0.
    RayHit RayCast(b2Vec2 p1, b2Vec2 p2, std::uint32_t layerMask, bool hitTriggers) const;

private:
    struct Slot {
        Collider2D* collider = nullptr; // null: free
        Transform* transform = nullptr;
        const GameObject* object = nullptr;
        const Rigidbody2D* body = nullptr;
        // Pose and shape: computed late (see Add), so a const query may still fill them in.
        mutable ColliderShape shape;
        mutable b2Transform xf;
        mutable b2Vec2 scale{1, 1};
        mutable b2AABB box{};
        int layer = 0;
        int contactHead = -1;
        int contactCount = 0;
        bool isTrigger = false;
        bool moved = false;   // looks for new pairs at the next Update
        bool changed = false; // pose or shape changed this step: retest its pairs
        mutable bool shapeDirty = true;
        mutable bool stale = false; // pose, scale and box not read since the slot was (re)used
        bool parked = false;
        bool refilter = false;
        bool sinceBuild = false; // added after the grid's last build: queries walk it aside
    };
    struct Contact {
        int slot[2] = {-1, -1};
        int next[2] = {-1, -1};
        int prev[2] = {-1, -1};
        int dense = -1; // index in active_; -1 when free
        bool touching = false;
        bool entered = false; // an enter was reported and an exit is owed
        bool fresh = true;
    };

    static int SideOf(const Contact& c, int slot) { return c.slot[0] == slot ? 0 : 1; }
    // Bound to a collider and not parked: takes part in pairs, steps and queries.
    static bool Live(const Slot& s) { return s.collider && !s.parked; }
    // Reads the collider's transform and shape into a stale slot.
    static void Refresh(const Slot& s);
    // The contacts of slot `index` end (exits owed go to `exits`) and it leaves the move buffer.
    void EndContacts(int index, std::vector<Event>& exits);
    // The collider's trigger flag, layer and body read again, its pose and shape marked stale.
    void Bind(int index, const Rigidbody2D* body);
    bool ShouldPair(const Slot& a, const Slot& b) const;
    bool HasContact(int a, int b) const;
    void CreateContact(int a, int b);
    void DestroyContact(int contact);
    void UpdatePose(int index, Slot& s);
    void MarkMoved(int index);
    void FindPairs(int index);
    void BuildGrid();
    // Candidates for a query: every live slot whose last bounds touch `box`, on `layerMask`,
    // skipping triggers unless `hitTriggers` and colliders pending destruction.
    template <class Visit>
    void ForEachCandidate(const b2AABB& box, std::uint32_t layerMask, bool hitTriggers,
                          Visit&& visit) const;
    bool Queryable(const Slot& s, std::uint32_t layerMask, bool hitTriggers) const;

    BroadGrid grid_;
    std::vector<int> sinceBuild_; // slots added since the grid's last build
    std::array<std::uint32_t, kLayers> masks_;
    std::vector<Slot> slots_;
    std::vector<int> freeSlots_;
    std::vector<std::uint8_t> inMoveBuffer_; // by slot; survives the slot's reuse
    std::vector<int> moveBuffer_;
    std::vector<Transform*> changedTransforms_;
    std::vector<Contact> contacts_;
    std::vector<int> freeContacts_;
    std::vector<int> active_;
    std::vector<Event> enters_, stays_, exits_;
    std::size_t parkedCount_ = 0;
    bool refilterAll_ = false;
};

} // namespace engine
