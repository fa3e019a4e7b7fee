/*
 * Throws an object off its parent, bounces it around the play area and brings it home. Awake
 * remembers the parent; StartToss detaches the object, picks a heading and gives the mover a
 * destination far along it. While `_tossing` is set, each fixed step turns the heading at the
 * edges. Once it is cleared, the steps aim at the parent instead, and the mover's arrival event
 * docks the object.
 */
#include "game/weapons/Toss.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/level/LevelInfo.h"
#include "game/movement/MovementComponent.h"
#include "game/weapons/ObjectFinder.h"

namespace Vexa {

ENGINE_REFLECT(Toss, engine::Behaviour, r) {
    r.Field("_tossing", &Toss::_tossing)
        .Field("chargeEnd", &Toss::chargeEnd)
        .Field("randomInitialDirection", &Toss::randomInitialDirection)
        .Field("randomInitialAngleStart", &Toss::randomInitialAngleStart)
        .Field("randomInitialAngleEnd", &Toss::randomInitialAngleEnd)
        .Field("initialSpeed", &Toss::initialSpeed, engine::AtLeast(0));
}

void Toss::Awake() {
    if (engine::Transform* parent = transform().parent())
        oldParent_ = &parent->gameObject();
}

engine::GameObject* Toss::home() const {
    return oldParent_.get();
}

void Toss::SetTossing(bool tossing) {
    if (tossing == _tossing)
        return;
    if (tossing) {
        engine::Log::Info("toss start");
        StartToss();
    } else {
        engine::Log::Info("toss end");
    }
    _tossing = tossing;
}

void Toss::StartToss() {
    // Detached first, so the parent's own movement no longer carries the object.
    transform().SetParent(nullptr);
    const glm::vec2 position(transform().position());
    // An aim that follows something is brought to it first.
    if (engine::GameObject* aim = chargeEnd.get())
        if (auto* finder = aim->GetComponent<ObjectFinder>())
            finder->UpdatePosition();
    if (randomInitialDirection) {
        const float a =
            glm::radians(world().random().Range(randomInitialAngleStart, randomInitialAngleEnd));
        dir_ = {std::sin(a), std::cos(a)};
    } else {
        const engine::GameObject* aim = chargeEnd.get();
        const glm::vec2 d = aim ? glm::vec2(aim->transform().position()) - position : glm::vec2(0);
        // Normalising a zero vector would divide by zero, so with no aim, or an aim right on the
        // object, the throw goes straight down.
        dir_ = glm::length(d) < 0.0001f ? glm::vec2(0, -1) : glm::normalize(d);
    }
    if (auto* mover = GetComponent<MovementComponent>()) {
        mover->SetTargetSpeed(initialSpeed);
        mover->destination = glm::vec3(position + dir_ * 10000.0f, 0.0f);
    }
}

void Toss::BounceInPlayArea(MovementComponent& mover) {
    const glm::vec2 p(transform().position());
    if (const LevelInfo* level = LevelInfo::Find()) {
        const engine::Rect r = level->PlayableRect();
        // A heading flips only while it points outward. At x 5.1 with xMax 5, a dir_.x of 0.6
        // becomes -0.6 and stays so on the next step, even if the object is still past the edge.
        if ((p.x <= r.xMin() && dir_.x < 0) || (p.x >= r.xMax() && dir_.x > 0))
            dir_.x = -dir_.x;
        if ((p.y <= r.yMin() && dir_.y < 0) || (p.y >= r.yMax() && dir_.y > 0))
            dir_.y = -dir_.y;
    }
    mover.destination = glm::vec3(p + dir_ * 10000.0f, 0.0f);
}

void Toss::FixedUpdate() {
    auto* mover = GetComponent<MovementComponent>();
    if (!mover)
        return;
    if (_tossing) {
        BounceInPlayArea(*mover);
        return;
    }
    const engine::GameObject* parent = oldParent_.get();
    // At home already, or with no home left: it keeps its last heading.
    if (!parent || transform().parent() == &parent->transform())
        return;
    mover->destination = parent->transform().position();
    // Subscribes once per mover; without the test every step of the way home would add another
    // handler.
    if (subscribedMover_.get() != mover) {
        Unsubscribe();
        reachedHandler_ = mover->OnDestinationReached.Add([this] { Arrived(); });
        subscribedMover_ = mover;
    }
}

void Toss::Arrived() {
    Unsubscribe();
    if (engine::GameObject* parent = oldParent_.get())
        transform().SetParent(&parent->transform());
    if (auto* mover = GetComponent<MovementComponent>()) {
        // Both are zeroed, so that neither leftover speed nor a target speed carries the docked
        // object on.
        mover->speed = 0;
        mover->SetTargetSpeed(0);
    }
    _tossing = false;
}

void Toss::Unsubscribe() {
    if (MovementComponent* mover = subscribedMover_.get())
        mover->OnDestinationReached.Remove(reachedHandler_);
    subscribedMover_ = nullptr;
    reachedHandler_ = -1;
}

void Toss::OnDestroy() {
    // The handler captures `this` and must not stay on a mover that outlives this component.
    Unsubscribe();
}

} // namespace Vexa
