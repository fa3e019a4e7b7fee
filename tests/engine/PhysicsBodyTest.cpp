// Rigid bodies: simulation written back to transforms, drag, forces, moves, solid collisions and
// the fields data sets.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/data/JsonValue.h"
#include "engine/data/LoadContext.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

class PhysicsBodyTest : public ::testing::Test {
protected:
    Rigidbody2D* Body(glm::vec2 at, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        GameObject* o = world->CreateGameObject("Body");
        o->transform().SetPosition({at, 0});
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }
    float dt() { return static_cast<float>(world->time().fixedDeltaTime); }
    // A box for ground at y 0 (1 high), a body at y 3 and its circle on a child 1 below it.
    std::pair<Rigidbody2D*, CircleCollider2D*> BodyWithWheelOverGround() {
        world->CreateGameObject("Ground")->AddComponent<BoxCollider2D>()->SetSize({10, 1});
        Rigidbody2D* rb = Body({0, 3});
        GameObject* child = world->CreateGameObject("Wheel");
        child->transform().SetParent(&rb->transform(), false);
        child->transform().SetLocalPosition({0, -1, 0});
        return {rb, child->AddComponent<CircleCollider2D>()};
    }

    TestWorld world;
    // Declared after world because members are initialised in declaration order and Install needs
    // a constructed world.
    Physics2D& physics = Physics2D::Install(world.world());
};

TEST_F(PhysicsBodyTest, DragSlowsADynamicBodyAndThePoseReachesTheTransform) {
    for (const float drag : {0.0f, 1.0f, 5.0f}) {
        SCOPED_TRACE(drag);
        Rigidbody2D* rb = Body({0, 0});
        rb->SetDrag(drag);
        rb->SetVelocity({10, 0});
        constexpr int kSteps = 50;
        world.Steps(kSteps);
        // Box2D damps once per step: v ← v / (1 + dt · drag).
        const float expected = 10.0f / std::pow(1.0f + dt() * drag, static_cast<float>(kSteps));
        // With a step of 0.02 s and drag 1, the speed after 50 steps is 10 / 1.02^50, about 3.72;
        // with drag 5 it is about 0.085.
        EXPECT_NEAR(rb->velocity().x, expected, 1e-3f * 10);
        const glm::vec3 p = rb->transform().position();
        // The speed only falls from 10 to its end value, so the distance lies between those two
        // speeds times the elapsed time. Without drag both bounds coincide, hence the small slack
        // on each side.
        EXPECT_GT(p.x, expected * dt() * kSteps - 1e-3f) << "it moved at least at its end speed";
        EXPECT_LE(p.x, 10 * dt() * kSteps + 1e-3f);
        EXPECT_FLOAT_EQ(rb->position().x, p.x);
        // Destruction is deferred to the end of a step, so one more step clears the body before
        // the next drag value is tried.
        world->Destroy(&rb->gameObject());
        world.Step();
    }
}

TEST_F(PhysicsBodyTest, ForcesAndImpulsesScaleWithMass) {
    struct Case {
        ForceMode2D mode;
        float mass;
        glm::vec2 push;
        glm::vec2 velocityAfterOneStep;
    };
    // An impulse changes velocity by push / mass, so 4 / 2 = 2. A force is also multiplied by the
    // step length: 200 · 0.02 / 4 = 1.
    const Case cases[] = {
        {ForceMode2D::Impulse, 2, {4, 0}, {2, 0}},
        {ForceMode2D::Force, 1, {50, 0}, {1, 0}}, // 50 N for 0.02 s on 1 kg
        {ForceMode2D::Force, 4, {0, 200}, {0, 1}},
    };
    for (const Case& c : cases) {
        Rigidbody2D* rb = Body({0, 0});
        rb->SetMass(c.mass);
        rb->AddForce(c.push, c.mode);
        world.Step();
        EXPECT_NEAR(rb->velocity().x, c.velocityAfterOneStep.x, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, c.velocityAfterOneStep.y, 1e-4f);
        world->Destroy(&rb->gameObject());
        world.Step();
    }
}

TEST_F(PhysicsBodyTest, MovePositionArrivesInOneStepAndKeepsTheBodysVelocity) {
    struct Case {
        RigidbodyType2D type;
        glm::vec2 target;
        float degrees;
    };
    // Bodies start at (1, 1), so the far target is about 10.6 units away, to be covered in a
    // single step.
    const Case cases[] = {
        {RigidbodyType2D::Kinematic, {1.5f, 0.7f}, 30},
        {RigidbodyType2D::Dynamic, {1.5f, 0.7f}, -30},
        // Beyond what Box2D lets a body travel in one step.
        {RigidbodyType2D::Kinematic, {9, -6}, 180},
        {RigidbodyType2D::Dynamic, {9, -6}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " to " << c.target.x);
        Rigidbody2D* rb = Body({1, 1}, c.type);
        rb->MovePosition(c.target);
        rb->MoveRotation(c.degrees);
        world.Step();
        const glm::vec3 p = rb->transform().position();
        EXPECT_NEAR(p.x, c.target.x, 1e-4f);
        EXPECT_NEAR(p.y, c.target.y, 1e-4f);
        // The remainder folds the difference into -180..180, so an angle reported as 330 still
        // equals a requested -30.
        EXPECT_NEAR(std::remainder(rb->transform().eulerZ() - c.degrees, 360.0f), 0, 1e-2f);
        // The body was at rest before the move, so whatever speed carries it to the target must
        // not remain as its own velocity.
        EXPECT_EQ(rb->velocity(), glm::vec2(0, 0));
        EXPECT_EQ(rb->angularVelocity(), 0);
        // No new move is requested here. If the first one were repeated, x would go from 1 to 1.5
        // and then on to 2.
        world.Step();
        EXPECT_NEAR(rb->transform().position().x, c.target.x, 1e-4f) << "a move lasts one step";
        world->Destroy(&rb->gameObject());
        world.Step();
    }
}

TEST_F(PhysicsBodyTest, MovedTransformTeleportsTheBody) {
    Rigidbody2D* rb = Body({0, 0});
    rb->SetVelocity({1, 0});
    world.Step();
    rb->transform().SetPosition({-5, 7, 0});
    world.Step();
    // The velocity survives the teleport and acts during the same step: -5 + 1 · 0.02 = -4.98.
    EXPECT_NEAR(rb->position().x, -5 + dt(), 1e-4f);
    EXPECT_NEAR(rb->position().y, 7, 1e-4f);
}

// A ball falls onto a standalone box: it lands on top, unless its layer ignores the ground's.
TEST_F(PhysicsBodyTest, DynamicBodyCollidesWithSolidsItsLayerMeets) {
    physics.SetGravity({0, -10});
    world->settings().IgnoreLayerCollision(3, 4);
    for (const int layer : {0, 3}) {
        SCOPED_TRACE(layer);
        GameObject* ground = world->CreateGameObject("Ground");
        ground->SetLayer(4);
        ground->AddComponent<BoxCollider2D>()->SetSize({10, 1});
        Rigidbody2D* ball = Body({0, 3});
        ball->gameObject().SetLayer(layer);
        ball->gameObject().AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        // At 0.02 s a step this is three seconds: time to drop two units and settle, or, with
        // nothing in the way, to fall about 45 units.
        world.Steps(150);
        const float y = ball->transform().position().y;
        if (layer == 0) {
            EXPECT_NEAR(y, 1.0f, 0.05f) << "resting on the box top (0.5) by its radius";
            EXPECT_NEAR(ball->velocity().y, 0, 0.05f);
        } else {
            EXPECT_LT(y, -10) << "fell through";
        }
        world->Destroy(ground);
        world->Destroy(&ball->gameObject());
        world.Step();
    }
}

TEST_F(PhysicsBodyTest, ColliderOnAChildHangsOnTheParentsBody) {
    physics.SetGravity({0, -10});
    auto [rb, wheel] = BodyWithWheelOverGround();
    GameObject* child = &wheel->gameObject();
    EXPECT_EQ(wheel->attachedRigidbody(), rb);
    world.Steps(150);
    EXPECT_NEAR(child->transform().position().y, 1.0f, 0.05f) << "the child's circle rests";
    EXPECT_NEAR(rb->transform().position().y, 2.0f, 0.05f);

    world->DestroyImmediate(rb);
    EXPECT_EQ(wheel->attachedRigidbody(), nullptr) << "alone once the body is gone";
}

// A body switched off, as a pooled copy is at its give back, keeps its Box2D body for the next
// switch on: while off it must neither move nor collide, and back on it starts afresh where its
// object was put, with what was set while it was off.
TEST_F(PhysicsBodyTest, SwitchedOffBodyStaysOutOfTheWorldAndComesBackWhereItIsPlaced) {
    physics.SetGravity({0, -10});
    GameObject* ground = world->CreateGameObject("Ground");
    ground->AddComponent<BoxCollider2D>()->SetSize({10, 1});
    Rigidbody2D* ball = Body({0, 3});
    ball->gameObject().AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    world.Steps(150);
    ASSERT_NEAR(ball->transform().position().y, 1.0f, 0.05f) << "resting on the box";

    // A force still pending when the body goes off and on within one frame (a give back and a
    // take) is dropped, as it is with a new body.
    ball->AddForce({0, 5000});
    ball->gameObject().SetActive(false);
    ball->gameObject().SetActive(true);
    world.Step();
    EXPECT_LT(ball->velocity().y, 1);

    ball->SetVelocity({3, 0});
    ball->gameObject().SetActive(false);
    EXPECT_EQ(physics.bodyCount(), 0u);
    EXPECT_EQ(physics.OverlapPoint({0, 1}), nullptr) << "not found while off";
    // Another ball falls onto the box through the spot the parked one holds.
    Rigidbody2D* other = Body({0, 3});
    other->gameObject().AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    world.Steps(150);
    EXPECT_NEAR(other->transform().position().y, 1.0f, 0.05f) << "on the box, not on the ball";
    world->Destroy(&other->gameObject());
    world.Step();

    ball->transform().SetPosition({-2, 4, 0});
    ball->SetVelocity({0, 0});
    ball->gameObject().SetActive(true);
    EXPECT_EQ(ball->position(), glm::vec2(-2, 4)) << "placed before its first step";
    EXPECT_EQ(ball->velocity(), glm::vec2(0, 0));
    world.Step();
    EXPECT_NEAR(ball->position().x, -2, 1e-4f) << "no force left over";
    EXPECT_LT(ball->velocity().y, 0) << "falling again";
    EXPECT_GT(ball->velocity().y, -1);
    world.Steps(150);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f) << "lands: a fresh contact";
}

TEST_F(PhysicsBodyTest, SettingsChangedWhileSwitchedOffApplyWhenBackOn) {
    physics.SetGravity({0, -10});
    struct Case {
        const char* name;
        void (*change)(Rigidbody2D&);
        bool falls;
    };
    const Case cases[] = {
        {"unchanged", [](Rigidbody2D&) {}, true},
        {"gravity scale 0", [](Rigidbody2D& rb) { rb.SetGravityScale(0); }, false},
        {"kinematic", [](Rigidbody2D& rb) { rb.SetBodyType(RigidbodyType2D::Kinematic); }, false},
        {"not simulated", [](Rigidbody2D& rb) { rb.SetSimulated(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody2D* rb = Body({0, 0});
        world.Step();
        rb->gameObject().SetActive(false);
        c.change(*rb);
        rb->transform().SetPosition({0, 0, 0});
        rb->SetVelocity({0, 0});
        rb->gameObject().SetActive(true);
        world.Steps(10);
        EXPECT_EQ(rb->transform().position().y < -0.01f, c.falls);
        world->Destroy(&rb->gameObject());
        world.Step();
    }
}

// A pooled copy is switched on first and placed after: its body starts where it is put, and a mass
// set while it was off holds (a parked body keeps its mass only while the mass stays the same).
TEST_F(PhysicsBodyTest, BodySwitchedOnThenPlacedStartsThereWithItsCurrentMass) {
    for (const float mass : {1.0f, 4.0f, 1.0f}) {
        SCOPED_TRACE(mass);
        // The collider first, as on the game's pickups: it goes live before the body.
        GameObject* o = world->CreateGameObject("Coin");
        o->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
        auto* rb = o->AddComponent<Rigidbody2D>();
        world.Step();
        o->SetActive(false);
        rb->SetMass(mass);
        o->SetActive(true);
        EXPECT_EQ(o->GetComponent<Collider2D>()->attachedRigidbody(), rb);
        rb->transform().SetPosition({5, -2, 0});
        EXPECT_EQ(rb->position(), glm::vec2(5, -2)) << "where it was put, before any step";
        rb->AddForce({0, 200});
        world.Step();
        EXPECT_NEAR(rb->velocity().y, 200 / mass * dt(), 1e-4f);
        EXPECT_NEAR(rb->position().x, 5, 1e-4f);
        EXPECT_EQ(physics.OverlapPoint(rb->position()), o->GetComponent<Collider2D>());
        world->Destroy(o);
        world.Step();
    }
}

// A collider moved away from under its body stays on it until the body goes; then it is let go,
// never left on a body that is no more.
TEST_F(PhysicsBodyTest, AColliderMovedFromUnderItsBodyIsLetGoWhenTheBodyGoes) {
    auto [rb, wheel] = BodyWithWheelOverGround();
    wheel->transform().SetParent(nullptr);
    world->DestroyImmediate(rb);
    EXPECT_EQ(wheel->attachedRigidbody(), nullptr);
    world.Step();
    EXPECT_EQ(physics.OverlapPoint(glm::vec2(wheel->transform().position())), wheel);
}

// The body hands its solid child back to the world before it parks; switched on, the child hangs
// on it again and carries it.
TEST_F(PhysicsBodyTest, SolidChildOfASwitchedOffBodyHangsOnItAgain) {
    physics.SetGravity({0, -10});
    auto [rb, wheel] = BodyWithWheelOverGround();
    GameObject* child = &wheel->gameObject();
    world.Steps(10);

    rb->gameObject().SetActive(false);
    EXPECT_EQ(physics.OverlapPoint(glm::vec2(child->transform().position())), nullptr);
    rb->transform().SetPosition({0, 3, 0});
    rb->SetVelocity({0, 0});
    rb->gameObject().SetActive(true);
    EXPECT_EQ(wheel->attachedRigidbody(), rb);
    EXPECT_EQ(physics.OverlapPoint({0, 2}), wheel) << "found where its object was put";
    world.Steps(150);
    EXPECT_NEAR(child->transform().position().y, 1.0f, 0.05f) << "falls and rests on its wheel";

    // Freed while parked, and parked when the world (physics last) goes: no leak, no dangling
    // body (the sanitizer build checks both).
    rb->gameObject().SetActive(false);
    world->DestroyImmediate(&rb->gameObject());
    Body({5, 5})->gameObject().SetActive(false);
}

TEST_F(PhysicsBodyTest, FieldsLoadFromJson) {
    DataStore store(world.world(), world.persistentFolder());
    LoadContext ctx(store, "templates/test.json");
    // A detached object, as the loader builds it: no hook runs, fields are read as they are.
    std::unique_ptr<GameObject> o = world->CreateDetached("Loaded");
    auto* rb = o->AddComponent<Rigidbody2D>();
    ReadFields(Rigidbody2D::StaticType(), static_cast<Object*>(rb), nlohmann::json::parse(R"({
        "bodyType": "Kinematic", "velocity": [1, 2], "angularVelocity": 90, "drag": 0.5,
        "angularDrag": 0.25, "gravityScale": 0, "mass": 3, "freezeRotation": true,
        "simulated": false })"),
               ctx);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->velocity(), glm::vec2(1, 2));
    EXPECT_EQ(rb->angularVelocity(), 90);
    EXPECT_EQ(rb->drag(), 0.5f);
    EXPECT_EQ(rb->angularDrag(), 0.25f);
    EXPECT_EQ(rb->gravityScale(), 0);
    EXPECT_EQ(rb->mass(), 3);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_FALSE(rb->simulated());

    auto* circle = o->AddComponent<CircleCollider2D>();
    ReadFields(CircleCollider2D::StaticType(), static_cast<Object*>(circle),
               nlohmann::json::parse(R"({"radius": 0.4, "isTrigger": true, "offset": [1, 2],
                                         "enabled": false})"),
               ctx);
    // Exact comparison works because the parsed 0.4 rounds to the same float as the literal.
    EXPECT_EQ(circle->radius(), 0.4f);
    EXPECT_TRUE(circle->isTrigger());
    EXPECT_EQ(circle->offset(), glm::vec2(1, 2));

    EXPECT_FALSE(circle->enabled());

    auto* box = o->AddComponent<BoxCollider2D>();
    ReadFields(BoxCollider2D::StaticType(), static_cast<Object*>(box),
               nlohmann::json::parse(R"({"size": [2, 3]})"), ctx);
    EXPECT_EQ(box->size(), glm::vec2(2, 3));
    // A single number is rejected where a pair is expected; it is not spread over both axes.
    EXPECT_THROW(ReadFields(BoxCollider2D::StaticType(), static_cast<Object*>(box),
                            nlohmann::json::parse(R"({"size": 3})"), ctx),
                 DataError);
}

} // namespace
} // namespace engine::test
