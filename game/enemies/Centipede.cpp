/*
 * Builds a chain of segments and keeps it consistent as segments die. Start spawns the head and
 * then the bodies, each linked to the one before it; NotifyWingmanDead later takes the whole chain
 * down or splits it. The order of the bodies list is the order of following, and Split relies on
 * it to tell which segments lie behind the dead one. Each segment's leader must name the centipede
 * that lists it, so segments that change chains are enlisted again.
 */
#include "game/enemies/Centipede.h"

#include <algorithm>
#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/movement/TrailingMovement.h"
#include "game/pool/VexaHelper.h"

namespace Vexa {

ENGINE_REFLECT(Centipede, EnemyBase, r) {
    r.Field("initialized", &Centipede::initialized)
        .Field("initialLength", &Centipede::initialLength, engine::AtLeast(0))
        .Field("headPrefab", &Centipede::headPrefab)
        .Field("bodyPrefab", &Centipede::bodyPrefab)
        .Field("spacing", &Centipede::spacing, engine::AtLeast(0).Warn())
        .Field("speed", &Centipede::speed)
        .Field("dir", &Centipede::dir)
        .Field("head", &Centipede::head)
        .Field("bodies", &Centipede::bodies);
}

namespace {

EnemyBase* EnemyOf(engine::GameObject* object) {
    return object ? object->GetComponent<EnemyBase>() : nullptr;
}

TrailingMovement* TrailOf(engine::GameObject* object) {
    return object ? object->GetComponent<TrailingMovement>() : nullptr;
}

// Makes `segment` one of `centipede`'s and, when it has a trail, a follower of `followed`.
void Enlist(engine::GameObject& segment, Centipede& centipede, engine::GameObject* followed) {
    if (EnemyBase* enemy = EnemyOf(&segment))
        enemy->leader = &centipede.gameObject();
    if (followed)
        if (TrailingMovement* trail = TrailOf(&segment))
            trail->followingObject = followed;
}

} // namespace

void Centipede::Start() {
    EnemyBase::Start();
    // A split-off chain arrives with this already set and keeps the segments it was handed.
    if (initialized)
        return;
    bodies.clear();
    SpawnHead();
    // The head must exist first, since SpawnBody places each body relative to it and gives up
    // without it.
    for (int k = 0; k < initialLength; ++k)
        SpawnBody(k);
    DrawDirection();
    initialized = true;
}

void Centipede::SpawnHead() {
    const engine::GameObject* prefab = headPrefab.get();
    if (!prefab) {
        engine::Log::Error("{0}: centipede without a head template", gameObject().name());
        return;
    }
    head = world().Instantiate(*prefab, transform().position(), prefab->transform().rotation());
    if (head)
        Enlist(*head.get(), *this, nullptr);
}

void Centipede::SpawnBody(int k) {
    const engine::GameObject* prefab = bodyPrefab.get();
    engine::GameObject* first = head.get();
    if (!prefab || !first) {
        engine::Log::Error("{0}: centipede without a body template or head", gameObject().name());
        return;
    }
    // Stacked above the head.
    const glm::vec3 at = first->transform().position() +
                         glm::vec3(0.0f, 1.0f, 0.0f) * spacing * static_cast<float>(k + 1);
    // With spacing 0.5 and the head at y 4, k = 0 lands at y 4.5 and k = 2 at y 5.5.
    engine::GameObject* body = world().Instantiate(*prefab, at, prefab->transform().rotation());
    if (!body)
        return;
    // Follows the last body actually made, so one that failed to spawn leaves no broken link.
    engine::GameObject* followed = bodies.empty() ? first : bodies.back().get();
    Enlist(*body, *this, followed);
    bodies.emplace_back(body);
}

void Centipede::DrawDirection() {
    const glm::vec2 p = world().random().insideUnitCircle();
    const float length = glm::length(p);
    // A draw of exactly zero has no direction and cannot be divided by its length, so it becomes
    // straight down.
    dir = length > 0 ? p / length : glm::vec2(0.0f, -1.0f);
}

void Centipede::NotifyWingmanDead(engine::GameObject* wingman) {
    if (wingman != head.get()) {
        OnBodyKilled(wingman);
        return;
    }
    // Without a head the chain is over: the bodies, the head and finally the centipede's own
    // object go.
    for (const auto& body : bodies)
        VexaHelper::Destroy(body.get());
    bodies.clear();
    VexaHelper::Destroy(head.get());
    VexaHelper::Destroy(&gameObject());
}

void Centipede::OnBodyKilled(engine::GameObject* body) {
    // The split comes first because it reads the dead body's position, rotation and trail. A body
    // that is not in the list splits nothing but is still destroyed.
    Split(body);
    VexaHelper::Destroy(body);
}

void Centipede::Split(engine::GameObject* fromBody) {
    const auto found = std::find_if(bodies.begin(), bodies.end(),
                                    [fromBody](const auto& ref) { return ref.get() == fromBody; });
    // The null check matters because a null fromBody would match a list entry whose object is
    // already gone.
    if (!fromBody || found == bodies.end())
        return;
    const auto i = static_cast<std::size_t>(found - bodies.begin());
    // With bodies A B C D, B dying gives i = 1 and two bodies behind it: C and D move to the new
    // chain and A stays. D dying gives i = 3 and none behind, so no new chain is made.
    if (bodies.size() - i - 1 > 0) {
        engine::GameObject* object = world().CreateGameObject("splited centipede");
        object->transform().SetPosition(fromBody->transform().position());
        auto* tail = object->AddComponent<Centipede>();
        // Keeps the new centipede's Start from clearing the bodies assigned below and spawning a
        // fresh chain.
        tail->initialized = true;
        tail->headPrefab = headPrefab;
        tail->bodyPrefab = bodyPrefab;
        tail->speed = speed;
        tail->spacing = spacing;
        tail->countEnemyKills = countEnemyKills;
        tail->bodies.assign(bodies.begin() + static_cast<std::ptrdiff_t>(i + 1), bodies.end());
        if (const engine::GameObject* prefab = headPrefab.get()) {
            // Facing the way the dead body went, which is the way its trail leads.
            tail->head = world().Instantiate(*prefab, fromBody->transform().position(),
                                             fromBody->transform().rotation());
            if (engine::GameObject* newHead = tail->head.get()) {
                Enlist(*newHead, *tail, nullptr);
                // The new head goes on along the dead body's trail, so the segments behind it
                // keep their path.
                if (TrailingMovement* trail = TrailOf(newHead))
                    if (const TrailingMovement* old = TrailOf(fromBody))
                        trail->TakeFootprints(*old);
            }
        }
        // Only the first segment needs a new object to follow, as it trailed the dead body. The
        // others still follow their predecessors, so passing null changes just their leader.
        for (std::size_t k = 0; k < tail->bodies.size(); ++k)
            if (engine::GameObject* segment = tail->bodies[k].get())
                Enlist(*segment, *tail, k == 0 ? tail->head.get() : nullptr);
        tail->DrawDirection();
    }
    // Starts at i, so the dead body leaves the list as well. It runs last because the new chain
    // copies its segments from this range.
    bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(i), bodies.end());
}

} // namespace Vexa
