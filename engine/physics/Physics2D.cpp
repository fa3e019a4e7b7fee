/*
 * Couples a Box2D world, which simulates bodies and solid colliders, with a ContactTracker, which
 * finds trigger pairs and answers the queries. In a step, SyncTransforms carries transform changes
 * and requested moves into Box2D, StepPhysics simulates, writes poses back and updates the
 * tracker, and DispatchContacts turns the tracker's events into callbacks. Between steps,
 * colliders and bodies are added, parked, rebound or removed; exits caused by that collect in
 * removedExits_ until they are delivered or dropped. A collider's body_, slot_, holder_ and
 * fixtures_ must stay in agreement, so binding changes go through Rebind, ParkQuietly or Detach.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>
#include <glm/trigonometric.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// Friction and restitution of every solid fixture until colliders get materials.
constexpr float kFriction = 0.4f;
constexpr float kRestitution = 0;
// Longest ray a query casts: "infinite" rays stop here, far beyond any level.
constexpr float kMaxRayDistance = 1e5f;
// Rotational inertia per unit mass of a body without solid colliders: a disc of radius 0.5.
constexpr float kDefaultInertiaPerMass = 0.125f;

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    case RigidbodyType2D::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

// Exact comparison, used to tell whether a flagged transform really differs from what Box2D holds.
bool SamePose(const b2Transform& a, const b2Transform& b) {
    return a.p.x == b.p.x && a.p.y == b.p.y && a.q.c == b.q.c && a.q.s == b.q.s;
}

// Every collider at and below `root`, those pending destruction included (a dying body must
// still let go of them). Runs twice per take of a pooled copy with a body: a type-record compare
// per component, not a dynamic_cast through each component's class hierarchy.
void CollectColliders(const GameObject& root, std::vector<Collider2D*>& out) {
    const TypeInfo& wanted = Collider2D::StaticType();
    for (const auto& component : root.components())
        if (component->type().IsA(wanted))
            out.push_back(static_cast<Collider2D*>(component.get()));
    for (const auto& child : root.children())
        CollectColliders(*child, out);
}

// Offsets of a child from its body, recomputed from two world poses, wobble in the last bits.
bool NearPose(const b2Transform& a, const b2Transform& b) {
    constexpr float kTolerance = 1e-5f;
    return std::abs(a.p.x - b.p.x) <= kTolerance && std::abs(a.p.y - b.p.y) <= kTolerance &&
           std::abs(a.q.c - b.q.c) <= kTolerance && std::abs(a.q.s - b.q.s) <= kTolerance;
}

// isActiveAndEnabled without its two calls.
bool ActiveAndEnabled(const Collider2D& c) {
    return c.gameObject().activeInHierarchy() && c.enabled() && !c.isPendingDestroy();
}

// Valid for fixtures made by CreateFixtures, which stores the collider's address in the user data;
// nothing checks the type here.
Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

} // namespace

// Box2D's own filter has 16 category bits and layers are 32, so solid pairs are filtered by the
// collision matrix directly.
class LayerContactFilter final : public b2ContactFilter {
public:
    explicit LayerContactFilter(const ContactTracker& tracker) : tracker_(tracker) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Layers are read from the objects at the moment Box2D asks, so a layer change needs only
        // a Refilter on the fixture, not a new fixture.
        const int la = ColliderOf(a)->gameObject().layer();
        const int lb = ColliderOf(b)->gameObject().layer();
        return (tracker_.layerMask(la) & (1u << lb)) != 0;
    }

private:
    const ContactTracker& tracker_;
};

// --- Setup -----------------------------------------------------------------------------------

Physics2D::Physics2D(World& world)
    : world_(world), box2d_(std::make_unique<b2World>(b2Vec2(0, 0))),
      contactFilter_(std::make_unique<LayerContactFilter>(tracker_)) {
    // Box2D keeps just the pointer, so contactFilter_ has to live as long as the world uses it.
    box2d_->SetContactFilter(contactFilter_.get());
    layerHandler_ = world_.layerChanged.Add([this](GameObject& object) { OnLayerChanged(object); });
    SyncLayerMasks();
}

Physics2D::~Physics2D() {
    // The world destroys its objects before its systems; this only guards against misuse.
    world_.layerChanged.Remove(layerHandler_);
    // Only links are cut here. The bodies and fixtures belong to the b2World and go with it, so
    // the pointers to them are dropped, not destroyed one by one.
    for (Rigidbody2D* rb : bodies_) {
        rb->physics_ = nullptr;
        rb->home_ = nullptr;
        rb->body_ = nullptr;
        rb->index_ = -1;
    }
    for (Rigidbody2D* rb : parkedBodies_) {
        rb->home_ = nullptr;
        rb->parkedBody_ = nullptr;
        rb->index_ = -1;
    }
    for (Collider2D* c : solids_) {
        c->holder_ = nullptr;
        c->fixtures_.clear();
        c->solidIndex_ = -1;
    }
    // Parked colliders still hold a slot but have no physics_, which is why home_ and physics_ are
    // tested separately.
    tracker_.ForEachCollider([this](Collider2D& c) {
        if (c.home_ == this) {
            c.home_ = nullptr;
            c.slot_ = -1;
        }
        if (c.physics_ == this)
            c.physics_ = nullptr;
    });
}

Physics2D& Physics2D::Install(World& world) {
    auto owned = std::make_unique<Physics2D>(world);
    Physics2D& physics = *owned;
    world.AddSystem(std::move(owned));
    // Objects active before the system existed are picked up here. Bodies go first, so that a
    // collider added afterwards finds its body at once and is not bound twice.
    std::vector<Rigidbody2D*> bodies;
    world.FindObjectsOfType(bodies);
    for (Rigidbody2D* rb : bodies)
        if (!rb->physics_ && rb->isActiveAndEnabled())
            physics.AddBody(*rb);
    std::vector<Collider2D*> colliders;
    world.FindObjectsOfType(colliders);
    for (Collider2D* c : colliders)
        if (!c->physics_ && c->isActiveAndEnabled())
            physics.AddCollider(*c);
    return physics;
}

Physics2D* Physics2D::Get() {
    World* world = World::CurrentOrNull();
    return world ? world->GetSystem<Physics2D>() : nullptr;
}

glm::vec2 Physics2D::gravity() const {
    return ToGlm(box2d_->GetGravity());
}

void Physics2D::SetGravity(const glm::vec2& gravity) {
    box2d_->SetGravity(ToB2(gravity));
}

void Physics2D::SyncLayerMasks() {
    const ProjectSettings& settings = world_.settings();
    // Runs at each step, so an unchanged version must return before the masks are gathered and the
    // fixtures walked.
    if (settings.collisionMatrixVersion() == matrixVersion_)
        return;
    matrixVersion_ = settings.collisionMatrixVersion();
    std::array<std::uint32_t, ContactTracker::kLayers> masks{};
    for (int layer = 0; layer < ContactTracker::kLayers; ++layer)
        masks[static_cast<std::size_t>(layer)] = settings.GetLayerCollisionMask(layer);
    tracker_.SetLayerMasks(masks);
    // Box2D asks its filter when a contact is made and keeps the answer; Refilter makes it ask
    // again for the contacts that exist.
    for (b2Body* b = box2d_->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            f->Refilter();
}

// --- Colliders -------------------------------------------------------------------------------

Rigidbody2D* Physics2D::SearchBody(const Collider2D& collider) const {
    // Every collider that becomes active asks (a pooled copy on each take): a type-record
    // compare per component, not a failing dynamic_cast through the whole class hierarchy.
    // The type record once, not per component (its getter guards a static).
    const TypeInfo& wanted = Rigidbody2D::StaticType();
    // Starts at the collider's own object and climbs, so the nearest body wins. Bodies whose
    // physics_ is not this system are passed over, which lets Unlist find the next body up by
    // clearing that pointer first.
    for (const GameObject* o = &collider.gameObject(); o; o = o->parent())
        for (const auto& component : o->components())
            if (&component->type() == &wanted) {
                auto* rb = static_cast<Rigidbody2D*>(component.get());
                if (rb->physics_ == this)
                    return rb;
            }
    return nullptr;
}

void Physics2D::AddCollider(Collider2D& collider) {
    if (collider.physics_)
        return;
    // Set before binding; a collider whose physics_ is already set is ignored above, so adding
    // twice does nothing.
    collider.physics_ = this;
    collider.home_ = this;
    Rigidbody2D* body = FindBody(collider);
    // A parked trigger coming back without a body (a pooled shot) only has its slot tracked again.
    if (!body && !collider.body_ && collider.slot_ >= 0 && collider.isTrigger() &&
        tracker_.IsParked(collider.slot_))
        tracker_.Unpark(collider.slot_, nullptr);
    else
        Rebind(collider, body);
    DeliverRemovedExits();
}

void Physics2D::ParkCollider(Collider2D& c) {
    if (c.physics_ != this)
        return;
    // The exits this causes are delivered only after the collider is fully parked, so callbacks
    // see a settled state.
    ParkQuietly(c);
    DeliverRemovedExits();
}

// Keeps the slot for reuse but gives up the fixtures. They go before the body link is cleared,
// because DestroyFixtures uses that link to correct the body's mass.
void Physics2D::ParkQuietly(Collider2D& c) {
    if (c.slot_ >= 0)
        tracker_.Park(c.slot_, removedExits_);
    if (c.solidIndex_ >= 0)
        DestroyFixtures(c);
    c.physics_ = nullptr;
    SetBodyOf(c, nullptr);
}

// The single place where body_ changes, so that boundColliders_ stays exact. Unlist relies on the
// count: zero lets it skip the collider search, and a remainder sends it through the whole world.
void Physics2D::SetBodyOf(Collider2D& c, Rigidbody2D* body) {
    if (c.body_)
        --c.body_->boundColliders_;
    c.body_ = body;
    if (body)
        ++body->boundColliders_;
}

void Physics2D::ReleaseParked(Collider2D& c) {
    if (c.home_ != this || c.slot_ < 0)
        return;
    // Whatever Remove might append is cut off again, leaving exits that were already waiting.
    const std::size_t first = removedExits_.size();
    tracker_.Remove(c.slot_, removedExits_); // parked: it has no contacts
    removedExits_.resize(first);
    c.slot_ = -1;
}

void Physics2D::RemoveCollider(Collider2D& collider, bool report) {
    if (collider.physics_ != this)
        return;
    // Remembers where this removal's exits begin, so an unreported removal drops only its own and
    // leaves those queued earlier.
    const std::size_t first = removedExits_.size();
    Detach(collider);
    if (report)
        DeliverRemovedExits();
    else
        removedExits_.resize(first);
}

// Unlike parking, this gives the slot back to the tracker, so slot_ must be cleared: the index may
// soon belong to another collider.
void Physics2D::Detach(Collider2D& c) {
    if (c.slot_ >= 0)
        tracker_.Remove(c.slot_, removedExits_);
    c.slot_ = -1;
    DestroyFixtures(c);
    c.physics_ = nullptr;
    SetBodyOf(c, nullptr);
}

// Moves a collider to another body, or to none, and brings its slot and fixtures in line. It is
// also used with an unchanged body when simulated_ flips. Exits go to removedExits_; the caller
// decides when they are delivered.
void Physics2D::Rebind(Collider2D& c, Rigidbody2D* body) {
    // Must precede SetBodyOf: the old fixtures hang on the old body, whose mass has to be worked
    // out again without them.
    if (c.solidIndex_ >= 0)
        DestroyFixtures(c);
    SetBodyOf(c, body);
    const bool simulated = !body || body->simulated_;
    // A collider of an unsimulated body has neither slot nor fixtures, but physics_ and body_ stay
    // set, so OnSimulatedChanged can find it and bind it again.
    if (!simulated) {
        if (c.slot_ >= 0)
            tracker_.Remove(c.slot_, removedExits_);
        c.slot_ = -1;
        return;
    }
    if (c.slot_ < 0)
        c.slot_ = tracker_.Add(c, body);
    else if (tracker_.IsParked(c.slot_))
        tracker_.Unpark(c.slot_, body);
    else
        tracker_.SetBody(c.slot_, body);
    // A solid collider gets fixtures besides its slot: Box2D collides the fixtures, while the slot
    // lets triggers and queries find it.
    if (!c.isTrigger())
        CreateFixtures(c);
}

// Returns a reference to a shared scratch list when the object has children, so the next such call
// overwrites it. A childless object keeps its own list, gathered again only when its stamp is
// stale.
const std::vector<Collider2D*>& Physics2D::CollidersOf(Rigidbody2D& rb) {
    const GameObject& o = rb.gameObject();
    if (!o.children().empty()) {
        reattachScratch_.clear();
        CollectColliders(o, reattachScratch_);
        return reattachScratch_;
    }
    if (rb.ownCollidersStamp_.Stale(o)) {
        rb.ownColliders_.clear();
        CollectColliders(o, rb.ownColliders_);
        const TypeInfo& body = Rigidbody2D::StaticType();
        // With two bodies on one object, which one a collider belongs to depends on the search
        // order, so ReattachColliders takes its shortcut only when this is true.
        rb.soleBody_ = std::count_if(o.components().begin(), o.components().end(),
                                     [&](const auto& c) { return &c->type() == &body; }) == 1;
        rb.ownCollidersStamp_.Take(o);
    }
    return rb.ownColliders_;
}

void Physics2D::ReattachColliders(Rigidbody2D& rb) {
    // Neither parking nor rebinding calls out (exits wait in removedExits_), so the list holds.
    for (Collider2D* c : CollidersOf(rb)) {
        if (c->physics_ != this)
            continue;
        // Going down with the object whose body left: it parks, as it would by itself next.
        if (!ActiveAndEnabled(*c)) {
            ParkQuietly(*c);
            continue;
        }
        // On a childless object with one body, that body is the nearest one while it is live.
        Rigidbody2D* body =
            rb.physics_ == this && rb.soleBody_ && rb.gameObject().children().empty()
                ? &rb
                : FindBody(*c);
        // Colliders whose body stays the same keep their slot, contacts and fixtures untouched.
        if (body != c->body_)
            Rebind(*c, body);
    }
}

// Handles colliders bound to this body that are no longer found below its object, for instance
// after being moved to another parent. It scans the whole world, so Unlist calls it only while
// boundColliders_ is still above zero.
void Physics2D::ReleaseStrayColliders(Rigidbody2D& rb) {
    std::vector<Collider2D*> colliders;
    world_.FindObjectsOfType(colliders);
    for (Collider2D* c : colliders)
        if (c->physics_ == this && c->body_ == &rb)
            Rebind(*c, FindBody(*c));
}

void Physics2D::OnShapeChanged(Collider2D& c) {
    // No slot means no fixtures either; the shape is read when the collider is bound.
    if (c.slot_ < 0)
        return;
    tracker_.MarkShapeDirty(c.slot_);
    if (!c.isTrigger()) {
        DestroyFixtures(c);
        CreateFixtures(c);
    }
}

void Physics2D::OnTriggerChanged(Collider2D& c) {
    if (c.slot_ < 0)
        return;
    tracker_.Refilter(c.slot_);
    // Does nothing for a collider that was a trigger, as it has no fixtures; one that was solid
    // loses them here.
    DestroyFixtures(c);
    if (!c.isTrigger())
        CreateFixtures(c);
}

void Physics2D::OnLayerChanged(GameObject& object) {
    for (const auto& component : object.components()) {
        auto* c = ComponentCast<Collider2D>(component.get());
        if (!c || c->physics_ != this || c->slot_ < 0)
            continue;
        tracker_.Refilter(c->slot_);
        // The tracker and Box2D filter separately, so both have to be told. A trigger has no
        // fixtures and the loop is empty.
        for (b2Fixture* f : c->fixtures_)
            f->Refilter();
    }
}

void Physics2D::CreateFixtures(Collider2D& c) {
    Transform& t = c.transform();
    const b2Transform pose = WorldPose(t);
    // Remembered so that SyncTransforms can tell a rescale, which needs new fixtures, from a plain
    // move.
    c.fixtureScale_ = WorldScale(t);
    shapeScratch_.Clear();
    c.BuildShape(ToGlm(c.fixtureScale_), shapeScratch_);
    b2Body* body;
    const ColliderShape* shape = &shapeScratch_;
    if (c.body_) {
        body = c.body_->body_;
        // The collider's pose in its body's frame: with an unrotated body at (10, 0) and the
        // collider at (12, 0), the offset is (2, 0). Box2D fixtures have no transform of their
        // own, so the offset is worked into the shape.
        c.fixturePose_ = b2MulT(WorldPose(c.body_->transform()), pose);
        shapeScratch_.TransformInto(c.fixturePose_, fixtureScratch_);
        shape = &fixtureScratch_;
    } else {
        // Without a body, a static one is made just for this collider, placed at its pose. The
        // shape then needs no offset and a move only has to place the holder.
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = pose.p;
        def.angle = pose.q.GetAngle();
        c.holder_ = box2d_->CreateBody(&def);
        c.fixturePose_.SetIdentity();
        body = c.holder_;
    }
    b2FixtureDef def;
    def.friction = kFriction;
    def.restitution = kRestitution;
    def.density = 1;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    const auto create = [&](const b2Shape& piece) {
        def.shape = &piece;
        c.fixtures_.push_back(body->CreateFixture(&def));
    };
    // Box2D's solver wants its skin around polygons and edges.
    const auto createSkinned = [&](auto skinned) {
        // The piece arrives by value, so the radius is changed on a copy and the shared scratch
        // shape keeps its own. CreateFixture clones the shape, so the copy may end with the call.
        skinned.m_radius = b2_polygonRadius;
        create(skinned);
    };
    shape->ForEachPiece([&](const b2Shape& piece) {
        switch (piece.GetType()) {
        case b2Shape::e_polygon:
            createSkinned(static_cast<const b2PolygonShape&>(piece));
            break;
        case b2Shape::e_edge:
            createSkinned(static_cast<const b2EdgeShape&>(piece));
            break;
        default:
            create(piece);
            break;
        }
    });
    // Listed even if the shape gave no pieces, so a later rescale is still noticed.
    c.solidIndex_ = static_cast<int>(solids_.size());
    solids_.push_back(&c);
    // CreateFixture makes Box2D recompute the mass from densities, so the configured mass is
    // applied after the last piece.
    if (c.body_)
        ApplyMass(*c.body_);
}

void Physics2D::DestroyFixtures(Collider2D& c) {
    if (c.solidIndex_ < 0)
        return;
    Collider2D* last = solids_.back();
    solids_[static_cast<std::size_t>(c.solidIndex_)] = last;
    // The last entry takes the freed place. If c is the last entry, this writes its own index
    // back, so the reset to -1 has to come later.
    last->solidIndex_ = c.solidIndex_;
    solids_.pop_back();
    c.solidIndex_ = -1;
    if (c.holder_) {
        box2d_->DestroyBody(c.holder_); // takes its fixtures along
        c.holder_ = nullptr;
    } else {
        for (b2Fixture* f : c.fixtures_)
            f->GetBody()->DestroyFixture(f);
    }
    c.fixtures_.clear();
    // Destroying a fixture also resets the body's mass from what is left on it; this restores
    // rb.mass_.
    if (c.body_ && c.body_->body_)
        ApplyMass(*c.body_);
}

// --- Bodies ----------------------------------------------------------------------------------

void Physics2D::AddBody(Rigidbody2D& rb) {
    if (rb.physics_)
        return;
    bool massKept = false;
    if (b2Body* body = TakeParkedBody(rb)) {
        // Set up as a new one would be: settings read again, no force left over (parking put it
        // to sleep, which clears them), placed where its object is at the next step.
        const b2BodyType type = ToB2(rb.bodyType_);
        const bool typeKept = body->GetType() == type;
        massKept = typeKept && rb.massApplied_ == rb.mass_ && body->GetFixtureList() == nullptr;
        if (!typeKept)
            body->SetType(type);
        // The parked body still stands where it was left. The pose is not read here;
        // SyncTransforms places the body before the next simulation step.
        rb.poseStale_ = true;
        body->SetLinearDamping(rb.drag_);
        body->SetAngularDamping(rb.angularDrag_);
        body->SetGravityScale(rb.gravityScale_);
        body->SetFixedRotation(rb.freezeRotation_);
        body->SetAwake(true);
        // Comes after waking: putting the body to sleep cleared its velocity, and Unlist had saved
        // it in velocity_ before that.
        body->SetLinearVelocity(ToB2(rb.velocity_));
        body->SetAngularVelocity(glm::radians(rb.angularVelocity_));
        body->SetEnabled(rb.simulated_);
        rb.body_ = body;
    } else {
        const b2Transform pose = WorldPose(rb.transform());
        const float angle = pose.q.GetAngle();
        b2BodyDef def;
        def.type = ToB2(rb.bodyType_);
        def.position = pose.p;
        def.angle = angle;
        def.linearVelocity = ToB2(rb.velocity_);
        def.angularVelocity = glm::radians(rb.angularVelocity_);
        def.linearDamping = rb.drag_;
        def.angularDamping = rb.angularDrag_;
        def.gravityScale = rb.gravityScale_;
        def.fixedRotation = rb.freezeRotation_;
        def.enabled = rb.simulated_;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
        rb.body_ = box2d_->CreateBody(&def);
        rb.poseStale_ = false;
        // Records the starting pose as already written, so a body that does not move causes no
        // write to its transform.
        rb.writtenPosition_ = ToGlm(pose.p);
        rb.writtenAngle_ = angle;
    }
    // Must be set before ReattachColliders, since the body search skips bodies that do not belong
    // to this system.
    rb.physics_ = this;
    rb.home_ = this;
    rb.index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&rb);
    // Drops move requests left over from before, which would otherwise carry the body off in its
    // first step.
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    if (!massKept)
        ApplyMass(rb);
    ReattachColliders(rb);
    DeliverRemovedExits();
}

// Swap-removal in constant time. index_ serves both bodies_ and parkedBodies_, so the list passed
// must be the one rb is in now. Its own index is reset last, which also covers rb being the final
// entry.
void Physics2D::Unlink(std::vector<Rigidbody2D*>& list, Rigidbody2D& rb) {
    Rigidbody2D* last = list.back();
    list[static_cast<std::size_t>(rb.index_)] = last;
    last->index_ = rb.index_;
    list.pop_back();
    rb.index_ = -1;
}

void Physics2D::Unlist(Rigidbody2D& rb) {
    const b2Body* body = rb.body_;
    // Read while the Box2D body still holds its velocity; parking clears it and removal destroys
    // it.
    rb.velocity_ = ToGlm(body->GetLinearVelocity());
    rb.angularVelocity_ = glm::degrees(body->GetAngularVelocity());
    // Cleared before the colliders are bound again, so that their search passes this body over and
    // reaches the next one up, or none.
    rb.physics_ = nullptr;
    Unlink(bodies_, rb);
    if (rb.boundColliders_ == 0)
        return;
    ReattachColliders(rb);
    if (rb.boundColliders_ > 0)
        ReleaseStrayColliders(rb);
}

void Physics2D::RemoveBody(Rigidbody2D& rb, bool report) {
    if (rb.physics_ != this)
        return;
    // Colliders let go first. Destroying the Box2D body frees its fixtures, and a collider still
    // bound would keep pointers to them.
    Unlist(rb);
    box2d_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    if (report)
        DeliverRemovedExits();
    else
        removedExits_.clear();
}

void Physics2D::ParkBody(Rigidbody2D& rb) {
    if (rb.physics_ != this)
        return;
    Unlist(rb);
    b2Body* body = rb.body_;
    rb.body_ = nullptr;
    // Its colliders have let go of it; a fixture still on it would keep colliding.
    if (body->GetFixtureList()) {
        box2d_->DestroyBody(body);
    } else {
        // Asleep (no velocity, no pending force) and disabled: out of every step and query.
        body->SetAwake(false);
        body->SetEnabled(false);
        // The Box2D body is kept for the next AddBody; the rigidbody counts as absent because
        // body_ and physics_ are null.
        rb.parkedBody_ = body;
        rb.index_ = static_cast<int>(parkedBodies_.size());
        parkedBodies_.push_back(&rb);
    }
    DeliverRemovedExits();
}

b2Body* Physics2D::TakeParkedBody(Rigidbody2D& rb) {
    if (!rb.parkedBody_)
        return nullptr;
    // The parked body belongs to another system's Box2D world and cannot be used here, so that
    // system destroys it and the caller makes a new one.
    if (rb.home_ != this) {
        rb.home_->ReleaseParkedBody(rb);
        return nullptr;
    }
    Unlink(parkedBodies_, rb);
    b2Body* body = rb.parkedBody_;
    rb.parkedBody_ = nullptr;
    return body;
}

void Physics2D::ReleaseParkedBody(Rigidbody2D& rb) {
    if (rb.home_ != this || !rb.parkedBody_)
        return;
    Unlink(parkedBodies_, rb);
    box2d_->DestroyBody(rb.parkedBody_);
    rb.parkedBody_ = nullptr;
}

void Physics2D::ApplyMass(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    // NaN equals nothing, so a comparison with massApplied_ fails unless the branch without
    // fixture mass below stores the real value.
    rb.massApplied_ = std::numeric_limits<float>::quiet_NaN();
    if (body->GetType() != b2_dynamicBody)
        return;
    // The fixtures give the centre and the inertia's shape; `mass` gives the amount.
    float fixtureMass = 0;
    b2Vec2 moment(0, 0);
    float inertia = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData md;
        f->GetMassData(&md);
        fixtureMass += md.mass;
        moment += md.mass * md.center;
        inertia += md.I;
    }
    // Box2D replaces a mass of zero or less with 1; the floor keeps such a body very light
    // instead.
    const float mass = std::max(rb.mass_, 1e-6f);
    b2MassData data;
    data.mass = mass;
    if (fixtureMass > 0) {
        // Scales the inertia while leaving the centre alone. Fixtures of mass 1 and 3 on a body of
        // mass 8 give a scale of 2: the summed inertia doubles, and the centre is their weighted
        // mean. Box2D takes the inertia about the body's origin, as GetMassData reports it, so the
        // values simply add up.
        const float scale = mass / fixtureMass;
        data.center = (1.0f / fixtureMass) * moment;
        // This branch needs fixtures with area; edges have no mass, so a body with only edges uses
        // the default inertia.
        data.I = inertia * scale;
    } else {
        data.center.SetZero();
        data.I = mass * kDefaultInertiaPerMass;
        rb.massApplied_ = rb.mass_;
    }
    body->SetMassData(&data);
}

void Physics2D::OnBodySettingsChanged(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    body->SetLinearDamping(rb.drag_);
    body->SetAngularDamping(rb.angularDrag_);
    body->SetGravityScale(rb.gravityScale_);
    body->SetFixedRotation(rb.freezeRotation_);
    // Last, because a change of fixed rotation makes Box2D recompute the mass from the fixtures.
    ApplyMass(rb);
}

void Physics2D::OnBodyTypeChanged(Rigidbody2D& rb) {
    rb.body_->SetType(ToB2(rb.bodyType_));
    // SetType resets the mass from the fixtures as well, so the configured one is put back.
    ApplyMass(rb);
}

void Physics2D::OnSimulatedChanged(Rigidbody2D& rb) {
    rb.body_->SetEnabled(rb.simulated_);
    // Binding to the same body again is enough: Rebind reads simulated_ and either drops slot and
    // fixtures or makes them anew.
    for (Collider2D* c : CollidersOf(rb))
        if (c->physics_ == this && c->body_ == &rb)
            Rebind(*c, &rb);
    DeliverRemovedExits();
}

// --- The step --------------------------------------------------------------------------------

void Physics2D::SyncTransforms(World& world) {
    SyncLayerMasks();
    const float dt = static_cast<float>(world.time().fixedDeltaTime);
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        // Comes before the move requests, so that their travel is measured from where the
        // transform now stands.
        if (rb->poseStale_ || rb->transform().hasChanged) {
            const b2Transform pose = WorldPose(rb->transform());
            const float angle = pose.q.GetAngle();
            // A flagged transform with an unchanged pose must not wake a sleeping body.
            if (rb->poseStale_ || !SamePose(pose, body->GetTransform())) {
                body->SetTransform(pose.p, angle);
                body->SetAwake(true);
            }
            if (rb->poseStale_) {
                rb->poseStale_ = false;
                rb->writtenPosition_ = ToGlm(pose.p);
                rb->writtenAngle_ = angle;
            }
        }
        if (!rb->hasMovePosition_ && !rb->hasMoveRotation_)
            continue;
        if (body->GetType() == b2_staticBody) {
            // A static body has no velocity to carry it: it is placed.
            const b2Vec2 p = rb->hasMovePosition_ ? ToB2(rb->movePosition_) : body->GetPosition();
            const float a =
                rb->hasMoveRotation_ ? glm::radians(rb->moveRotation_) : body->GetAngle();
            body->SetTransform(p, a);
            rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
            continue;
        }
        // Box2D caps a step's travel; a longer move is a jump.
        const b2Vec2 travel =
            rb->hasMovePosition_ ? ToB2(rb->movePosition_) - body->GetPosition() : b2Vec2_zero;
        // The short way round.
        const float turn =
            rb->hasMoveRotation_
                ? std::remainder(glm::radians(rb->moveRotation_) - body->GetAngle(), 2 * b2_pi)
                : 0;
        // With Box2D's default limits a step covers at most 2 units and a quarter turn. Beyond
        // either one, position and angle are both set directly, and the flags are cleared so
        // StepPhysics does not restore a velocity that was never replaced.
        if (travel.LengthSquared() > b2_maxTranslationSquared || std::abs(turn) > b2_maxRotation) {
            body->SetTransform(body->GetPosition() + travel, body->GetAngle() + turn);
            rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
            body->SetAwake(true);
            continue;
        }
        // A dynamic body gains gravity and loses damping during the step: both are undone in
        // advance, so it lands on the target when nothing is in the way.
        const bool dynamic = body->GetType() == b2_dynamicBody;
        if (rb->hasMovePosition_) {
            // Saved because the velocity set below exists only to carry the body to its target;
            // StepPhysics puts this one back after the step.
            rb->keptVelocity_ = ToGlm(body->GetLinearVelocity());
            // Example with dt 0.02 and travel 0.2: v is 10. With damping 5 it is raised to 11, and
            // Box2D's division by 1 + 0.02 * 5 brings it back to 10. The gravity the step will add
            // is subtracted beforehand.
            b2Vec2 v = (1.0f / dt) * travel;
            if (dynamic)
                v = (1 + dt * body->GetLinearDamping()) * v -
                    (dt * body->GetGravityScale()) * box2d_->GetGravity();
            body->SetLinearVelocity(v);
        }
        if (rb->hasMoveRotation_) {
            rb->keptAngularVelocity_ = body->GetAngularVelocity();
            float w = turn / dt;
            if (dynamic)
                w *= 1 + dt * body->GetAngularDamping();
            body->SetAngularVelocity(w);
        }
        body->SetAwake(true);
    }
    // Standalone solid colliders follow their transforms; hung ones may have moved on their body.
    rebuildScratch_.clear();
    for (Collider2D* c : solids_) {
        Transform& t = c->transform();
        if (!t.hasChanged)
            continue;
        const b2Vec2 scale = WorldScale(t);
        const b2Transform pose = WorldPose(t);
        const bool rescaled = scale.x != c->fixtureScale_.x || scale.y != c->fixtureScale_.y;
        // A standalone collider that only moved has its holder placed anew. A fixture on a body is
        // fixed in that body's frame, so a changed offset or scale means building it again.
        if (c->holder_) {
            if (rescaled)
                rebuildScratch_.push_back(c);
            else if (!SamePose(pose, c->holder_->GetTransform()))
                c->holder_->SetTransform(pose.p, pose.q.GetAngle());
        } else if (rescaled ||
                   (&c->body_->gameObject() != &c->gameObject() &&
                    !NearPose(b2MulT(WorldPose(c->body_->transform()), pose), c->fixturePose_))) {
            rebuildScratch_.push_back(c);
        }
    }
    // Rebuilding removes and appends entries in solids_, so it has to wait until the loop over
    // that list is done.
    for (Collider2D* c : rebuildScratch_) {
        DestroyFixtures(*c);
        CreateFixtures(*c);
    }
    rebuildScratch_.clear();
}

void Physics2D::StepPhysics(World&, float dt) {
    box2d_->Step(dt, velocityIterations, positionIterations);
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        // Restored before velocity_ is read below, so scripts see the body's own velocity and not
        // the one used to reach the target.
        if (rb->hasMovePosition_)
            body->SetLinearVelocity(ToB2(rb->keptVelocity_));
        if (rb->hasMoveRotation_)
            body->SetAngularVelocity(rb->keptAngularVelocity_);
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
        // Such a body was not moved by the solver, so its transform is left alone.
        if (body->GetType() == b2_staticBody || !body->IsAwake() || !body->IsEnabled())
            continue;
        rb->velocity_ = ToGlm(body->GetLinearVelocity());
        rb->angularVelocity_ = glm::degrees(body->GetAngularVelocity());
        const glm::vec2 p = ToGlm(body->GetPosition());
        const float angle = body->GetAngle();
        // Skips the write when nothing moved, which keeps the transform from being flagged and its
        // colliders from being tested again.
        if (p == rb->writtenPosition_ && angle == rb->writtenAngle_)
            continue;
        rb->writtenPosition_ = p;
        rb->writtenAngle_ = angle;
        Transform& t = rb->transform();
        // Box2D knows only x and y, so the depth is carried over from the transform.
        t.SetPositionAndRotation({p.x, p.y, t.position().z},
                                 Transform::EulerZ(glm::degrees(angle)));
    }
    // Needs the hasChanged flags raised by the poses written above. Clearing the bodies' flags
    // first would hide those moves from the tracker and leave its boxes behind.
    tracker_.Update();
    // The bodies hold these poses already; only a later move must reach them.
    for (Rigidbody2D* rb : bodies_)
        rb->transform().hasChanged = false;
}

// --- Callbacks -------------------------------------------------------------------------------

void Physics2D::AddDeliveries(Collider2D& self, Collider2D& other, Hook hook) {
    const TypeInfo& behaviour = Behaviour::StaticType();
    for (const auto& component : self.gameObject().components()) {
        const TypeInfo& type = component->type();
        // A stay reaches only types that listen for it: most shots and targets do not.
        if ((hook == Hook::Stay && (type.hooks & kHookTriggerStay) == 0) || !type.IsA(behaviour))
            continue;
        auto* b = static_cast<Behaviour*>(component.get());
        if (!b->isActiveAndEnabled())
            continue;
        // Ids are stored beside the pointers, so Deliver can tell whether an object still exists
        // without touching it.
        deliveries_.push_back(
            {b, b->instanceId(), &other, other.instanceId(), nextEvent_, hook, true});
    }
}

void Physics2D::AddEvent(Collider2D& a, Collider2D& b, Hook hook) {
    // Both directions of a contact share one number, which lets Deliver settle the receivers of
    // both sides together.
    ++nextEvent_;
    AddDeliveries(a, b, hook);
    AddDeliveries(b, a, hook);
}

void Physics2D::Snapshot(const std::vector<ContactTracker::Event>& events, Hook hook) {
    for (const auto& e : events)
        AddEvent(*e.a, *e.b, hook);
}

void Physics2D::DeliverRemovedExitsNow() {
    for (const auto& e : removedExits_)
        AddEvent(*e.a, *e.b, Hook::Exit);
    // Emptied before delivery, because a callback may remove more colliders and fill the list
    // again.
    removedExits_.clear();
    Deliver();
}

void Physics2D::DispatchContacts(World&) {
    // All three lists are copied before the first callback runs, so a collider destroyed by one is
    // caught by its id and not read through the tracker's events. Receivers hear enters first,
    // then stays, then exits.
    Snapshot(tracker_.enters(), Hook::Enter);
    Snapshot(tracker_.stays(), Hook::Stay);
    Snapshot(tracker_.exits(), Hook::Exit);
    Deliver();
}

namespace {
// Compares pointers without following them; the id guards against a new object at the same
// address.
bool Alive(const Object* object, ObjectId id) {
    return ObjectTable::Resolve(id) == object;
}
} // namespace

void Physics2D::Deliver() {
    // Nested calls (a collider removed inside a callback) only append; this loop reaches them.
    if (delivering_)
        return;
    delivering_ = true;
    // Goes by index and reads the size each time, since callbacks can append and make the vector
    // reallocate.
    for (std::size_t i = 0; i < deliveries_.size(); ++i) {
        if (i == 0 || deliveries_[i].event != deliveries_[i - 1].event) {
            // Who hears this callback is settled before its first receiver runs.
            for (std::size_t j = i;
                 j < deliveries_.size() && deliveries_[j].event == deliveries_[i].event; ++j) {
                Delivery& d = deliveries_[j];
                // A receiver disabled by an earlier callback of the same event still gets its
                // call, as this was settled beforehand. One that was destroyed or is pending
                // destruction is stopped by the check below.
                d.eligible = Alive(d.receiver, d.receiverId) && d.receiver->isActiveAndEnabled();
            }
        }
        const Delivery d = deliveries_[i]; // the list may grow during the call
        if (!d.eligible || !Alive(d.receiver, d.receiverId) || d.receiver->isPendingDestroy() ||
            !Alive(d.other, d.otherId))
            continue;
        const char* hook = "OnTriggerEnter2D";
        try {
            switch (d.hook) {
            case Hook::Enter:
                d.receiver->OnTriggerEnter2D(*d.other);
                break;
            case Hook::Stay:
                hook = "OnTriggerStay2D";
                d.receiver->OnTriggerStay2D(*d.other);
                break;
            case Hook::Exit:
                hook = "OnTriggerExit2D";
                d.receiver->OnTriggerExit2D(*d.other);
                break;
            }
        } catch (...) {
            // The exception must not leave the loop: delivering_ would stay true and later calls
            // would return at once.
            world_.ReportHookException(*d.receiver, hook);
        }
    }
    deliveries_.clear();
    delivering_ = false;
}

// --- Queries ---------------------------------------------------------------------------------

int Physics2D::OverlapCircleAll(const glm::vec2& point, float radius, std::uint32_t layerMask,
                                std::vector<Collider2D*>& out) const {
    // Results replace the caller's list; its capacity is kept, so a reused vector need not
    // allocate.
    out.clear();
    tracker_.QueryCircle(
        ToB2(point), radius, layerMask, queriesHitTriggers,
        [](void* list, Collider2D& c) {
            static_cast<std::vector<Collider2D*>*>(list)->push_back(&c);
            return true;
        },
        &out);
    return static_cast<int>(out.size());
}

namespace {
bool TakeFirst(void* slot, Collider2D& c) {
    *static_cast<Collider2D**>(slot) = &c;
    // Returning false ends the query at the first match. With several overlaps the result is
    // whichever one the tracker visits first, not the nearest.
    return false;
}
} // namespace

Collider2D* Physics2D::OverlapCircle(const glm::vec2& point, float radius,
                                     std::uint32_t layerMask) const {
    Collider2D* found = nullptr;
    tracker_.QueryCircle(ToB2(point), radius, layerMask, queriesHitTriggers, TakeFirst, &found);
    return found;
}

Collider2D* Physics2D::OverlapPoint(const glm::vec2& point, std::uint32_t layerMask) const {
    Collider2D* found = nullptr;
    tracker_.QueryPoint(ToB2(point), layerMask, queriesHitTriggers, TakeFirst, &found);
    return found;
}

RaycastHit2D Physics2D::Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                std::uint32_t layerMask) const {
    RaycastHit2D result;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Rejects a zero direction, which has no heading. The negated comparison also turns away a NaN
    // distance, which a plain distance < 0 would let through.
    if (length <= 0 || !(distance >= 0))
        return result;
    const float reach = std::min(distance, kMaxRayDistance);
    // Direction need not have unit length: (3, 4) with distance 10 has length 5 and ends at origin
    // + (6, 8). An infinite distance was capped above, so the end stays finite.
    const glm::vec2 end = origin + direction * (reach / length);
    const ContactTracker::RayHit hit =
        tracker_.RayCast(ToB2(origin), ToB2(end), layerMask, queriesHitTriggers);
    if (!hit.collider)
        return result;
    result.collider = hit.collider;
    result.fraction = hit.fraction;
    // The fraction is relative to the capped reach: with reach 10, a hit at 0.5 lies at distance
    // 5.
    result.distance = hit.fraction * reach;
    result.point = origin + (end - origin) * hit.fraction;
    result.normal = ToGlm(hit.normal);
    return result;
}

} // namespace engine
