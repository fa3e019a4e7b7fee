#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/ContactTracker.h"

class b2Body;
class b2World;

namespace engine {

class Behaviour;
class Collider2D;
class GameObject;
class LayerContactFilter;
class Rigidbody2D;
class World;

// The first collider a ray meets. Converts to true when something was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    glm::vec2 point{0, 0};
    glm::vec2 normal{0, 0};
    float distance = 0;
    // Of the cast distance, 0 to 1.
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// 2D physics of one world: Box2D 2.4 simulates the rigid bodies and the solid colliders, the
// ContactTracker finds trigger contacts (see there why they bypass Box2D's bodies).
//
// Inside each physics step (World::Tick): SyncTransforms moves bodies and standalone solid
// colliders whose transform moved; StepPhysics steps Box2D, writes dynamic and moving kinematic
// bodies back to their transforms and updates the trigger contacts; DispatchContacts calls
// OnTriggerEnter2D on every behaviour of both objects for each new contact, then
// OnTriggerStay2D for each contact that overlaps (new ones included), then OnTriggerExit2D for
// each that ended. The receivers are fixed when the step reports its contacts: a receiver that
// deactivates its object does not stop the other receivers of that callback. A behaviour that an
// earlier callback switched off or deactivated hears no later ones, one pending destruction
// hears nothing, and a collider pending destruction makes no new contacts and no stays.
//
// A collider that is disabled, destroyed, deactivated with its object or whose body stops being
// simulated ends its contacts at once: the exits go out before that call returns (while both
// colliders still exist), or, during the dispatch of a step, right after that step's exits.
// A layer change (or a change of the collision matrix) ends the pairs it forbids at the next
// step, with the other exits.
//
// Queries read the poses of the last step (and those of colliders enabled since).
class Physics2D final : public WorldSystem {
public:
    static constexpr std::uint32_t kAllLayers = ~0u;

    explicit Physics2D(World& world);
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // Creates the system for `world` and takes in the colliders and bodies already enabled.
    static Physics2D& Install(World& world);
    // The physics of the current world; null when it has none.
    static Physics2D* Get();

    World& world() const { return world_; }
    // Zero by default: a top-down game has no "down".
    glm::vec2 gravity() const;
    void SetGravity(const glm::vec2& gravity);
    int velocityIterations = 8;
    int positionIterations = 3;
    // Whether queries report triggers.
    bool queriesHitTriggers = true;

    // Every collider overlapping the circle on the layers of `layerMask`; `out` is cleared
    // first and allocates only when it lacks the capacity. Returns the count.
    int OverlapCircleAll(const glm::vec2& point, float radius, std::uint32_t layerMask,
                         std::vector<Collider2D*>& out) const;
    Collider2D* OverlapCircle(const glm::vec2& point, float radius,
                              std::uint32_t layerMask = kAllLayers) const;
    Collider2D* OverlapPoint(const glm::vec2& point, std::uint32_t layerMask = kAllLayers) const;
    RaycastHit2D Raycast(const glm::vec2& origin, const glm::vec2& direction,
                         float distance = std::numeric_limits<float>::infinity(),
                         std::uint32_t layerMask = kAllLayers) const;

    std::size_t colliderCount() const { return tracker_.colliderCount(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    // Pairs whose fat boxes overlap (touching or not).
    std::size_t contactCount() const { return tracker_.contactCount(); }

    // WorldSystem
    void SyncTransforms(World& world) override;
    void StepPhysics(World& world, float dt) override;
    void DispatchContacts(World& world) override;

private:
    friend class Collider2D;
    friend class Rigidbody2D;

    enum class Hook : std::uint8_t { Enter, Stay, Exit };
    // One call of the snapshot: `receiver` hears about `other`. The calls of one contact event
    // share `event` and sit side by side.
    struct Delivery {
        Behaviour* receiver;
        ObjectId receiverId;
        Collider2D* other;
        ObjectId otherId;
        std::uint32_t event;
        Hook hook;
        bool eligible;
    };

    // From Collider2D and Rigidbody2D.
    void AddCollider(Collider2D& collider);
    // `report` false: the collider is being freed, its contacts end without callbacks.
    void RemoveCollider(Collider2D& collider, bool report = true);
    // A collider switched off: as RemoveCollider, but its tracker slot waits for it, parked.
    void ParkCollider(Collider2D& collider);
    // A parked collider being freed gives its slot back.
    void ReleaseParked(Collider2D& collider);
    // Takes the collider out without reporting; its exits wait in removedExits_.
    void Detach(Collider2D& collider);
    // As ParkCollider, but its exits wait in removedExits_.
    void ParkQuietly(Collider2D& collider);
    // Every change of a collider's body goes through here, so each body counts its colliders.
    static void SetBodyOf(Collider2D& collider, Rigidbody2D* body);
    void OnShapeChanged(Collider2D& collider);
    void OnTriggerChanged(Collider2D& collider);
    void AddBody(Rigidbody2D& body);
    void OnBodySettingsChanged(Rigidbody2D& body);
    void OnSimulatedChanged(Rigidbody2D& body);
    void OnBodyTypeChanged(Rigidbody2D& body);

    void RemoveBody(Rigidbody2D& body, bool report = true);
    // A body switched off: as RemoveBody, but its Box2D body waits for it, disabled.
    void ParkBody(Rigidbody2D& body);
    // A parked body being freed (or taken in by another world's physics) gives its body back.
    void ReleaseParkedBody(Rigidbody2D& body);
    // Takes the body out of the live list; its colliders look for another body or stand alone.
    void Unlist(Rigidbody2D& body);
    b2Body* TakeParkedBody(Rigidbody2D& body);
    // Swap-removes `body` from `list`, where its index points.
    static void Unlink(std::vector<Rigidbody2D*>& list, Rigidbody2D& body);
    void OnLayerChanged(GameObject& object);
    void SyncLayerMasks();
    // Gives the colliders at and below the body's object their nearest live body again.
    void ReattachColliders(Rigidbody2D& body);
    // The colliders at and below the body's object (see Rigidbody2D::ownColliders_).
    const std::vector<Collider2D*>& CollidersOf(Rigidbody2D& body);
    // Colliders still hung on a leaving body that are no longer below it (moved away since
    // they were hung): found among all and given their nearest body.
    void ReleaseStrayColliders(Rigidbody2D& body);
    // Hangs `collider` on `body` (null: standalone), keeping its contacts where it can.
    void Rebind(Collider2D& collider, Rigidbody2D* body);
    // Inline checks first: a pooled copy's collider asks both at every take and give back, and
    // in the usual case (no bodies, no exits owed) there is nothing to do.
    Rigidbody2D* FindBody(const Collider2D& collider) const {
        return bodies_.empty() ? nullptr : SearchBody(collider);
    }
    Rigidbody2D* SearchBody(const Collider2D& collider) const;
    void CreateFixtures(Collider2D& collider);
    void DestroyFixtures(Collider2D& collider);
    void UpdateFilters(Collider2D& collider);
    void ApplyMass(Rigidbody2D& body);

    void Snapshot(const std::vector<ContactTracker::Event>& events, Hook hook);
    void AddEvent(Collider2D& a, Collider2D& b, Hook hook);
    void AddDeliveries(Collider2D& self, Collider2D& other, Hook hook);
    // Reports the exits of removed colliders gathered so far.
    void DeliverRemovedExits() {
        if (!removedExits_.empty())
            DeliverRemovedExitsNow();
    }
    void DeliverRemovedExitsNow();
    void Deliver();

    World& world_;
    std::unique_ptr<b2World> box2d_;
    ContactTracker tracker_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Rigidbody2D*> parkedBodies_;
    // Solid colliders that move their own fixtures: standalone ones (on a static holder body)
    // and those hung on an ancestor's body, whose offset from it may change.
    std::vector<Collider2D*> solids_;
    std::vector<Collider2D*> rebuildScratch_;
    std::vector<Collider2D*> reattachScratch_;
    ColliderShape shapeScratch_;
    ColliderShape fixtureScratch_;
    std::unique_ptr<LayerContactFilter> contactFilter_;
    std::vector<Delivery> deliveries_;
    std::vector<ContactTracker::Event> removedExits_;
    std::uint32_t nextEvent_ = 0;
    std::uint32_t matrixVersion_ = ~0u;
    int layerHandler_ = 0;
    bool delivering_ = false;
};

} // namespace engine
