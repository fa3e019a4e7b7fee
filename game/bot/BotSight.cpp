/*
 * Turns the colliders in the play area into a BotView and estimates speeds by comparing two looks.
 * Look queries the physics by layer mask, files each collider in its list and notes its centre
 * under the collider's id. Those centres become previous_, which VelocityOf searches at the next
 * look, so dt must be the time between the two calls. Centres are taken relative to the area's
 * origin, so velocities are relative to the moving area too.
 */
#include "game/bot/BotSight.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace Vexa {

namespace {

// The one order for track ids: Look sorts by it and VelocityOf searches by it, so both must keep
// using the same comparison.
bool IdLess(engine::ObjectId a, engine::ObjectId b) {
    return std::tie(a.slot, a.generation) < std::tie(b.slot, b.generation);
}

// A negative layer adds no bit to the mask, as a shift by a negative count is undefined. Layer 8
// gives 256.
std::uint32_t LayerBit(int layer) {
    return layer >= 0 ? 1u << layer : 0u;
}

// Boss parts hang below the object tagged "Boss".
bool IsBossPart(const engine::GameObject& object) {
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (o->CompareTag("Boss"))
            return true;
    return false;
}

// Bottom to top, then left to right: the planner sums over the lists, and a fixed order keeps
// its float sums the same whatever order the physics reported the colliders in.
void SortByPlace(std::vector<SeenThing>& things) {
    // The tuple holds references into the element, so comparing two keys copies no vectors.
    const auto key = [](const SeenThing& t) {
        return std::tie(t.center.y, t.center.x, t.halfSize.x, t.halfSize.y, t.velocity.y,
                        t.velocity.x);
    };
    std::sort(things.begin(), things.end(),
              [&](const SeenThing& a, const SeenThing& b) { return key(a) < key(b); });
}

} // namespace

BotSight::BotSight(const engine::ProjectSettings& settings)
    : enemyLayer_(settings.NameToLayer("Enemy")),
      shotLayer_(settings.NameToLayer("EnemyProjectile")),
      pickupLayer_(settings.NameToLayer("PickUp")) {
    mask_ = LayerBit(enemyLayer_) | LayerBit(shotLayer_) | LayerBit(pickupLayer_);
}

// Example: a shot seen at (2, 3) and 0.02 s later at (2, 2.9) gets the velocity (0, -5). A jump of
// 10 units in the same time would be 500 units a second, above maxSpeed, and reads as still.
glm::vec2 BotSight::VelocityOf(engine::ObjectId id, glm::vec2 center, float dt) const {
    if (dt <= 0)
        return {0, 0};
    const auto it =
        std::lower_bound(previous_.begin(), previous_.end(), id,
                         [](const Track& t, engine::ObjectId i) { return IdLess(t.id, i); });
    // lower_bound gives the first id that is not less, which may belong to another collider; one
    // not seen at the last look has no speed yet.
    if (it == previous_.end() || !(it->id == id))
        return {0, 0};
    const glm::vec2 velocity = (center - it->center) / dt;
    return glm::length(velocity) > maxSpeed ? glm::vec2(0, 0) : velocity;
}

// Without a collider the fighter is a point at its transform. With one, the box's centre replaces
// that position and half the longer side becomes the radius: a box of 0.6 by 1 gives 0.5.
void BotSight::SeeFighter(const engine::GameObject& fighter, glm::vec2 origin, BotView& out) const {
    out.hasFighter = true;
    out.fighter = glm::vec2(fighter.transform().position()) - origin;
    out.fighterRadius = 0;
    if (const auto* collider = fighter.GetComponent<engine::Collider2D>()) {
        const engine::Rect box = collider->bounds();
        out.fighter = box.center() - origin;
        out.fighterRadius = 0.5f * std::max(box.width, box.height);
    }
}

void BotSight::Look(const engine::Physics2D& physics, const engine::Rect& area,
                    const engine::GameObject* fighter, float dt, BotView& out) {
    out.Clear();
    out.area = area.size();
    const glm::vec2 origin = area.position();
    if (fighter)
        SeeFighter(*fighter, origin, out);

    current_.clear();
    // Half the diagonal, so the circle reaches the corners: an area of 6 by 8 gives 5. The circle
    // also covers ground beyond the sides, which the overlap test below drops.
    const float reach = 0.5f * glm::length(area.size());
    physics.OverlapCircleAll(area.center(), reach, mask_, found_);
    for (engine::Collider2D* collider : found_) {
        const engine::Rect box = collider->bounds();
        if (!box.Overlaps(area))
            continue;
        const engine::GameObject& object = collider->gameObject();
        const engine::ObjectId id = collider->instanceId();
        SeenThing thing;
        thing.center = box.center() - origin;
        thing.halfSize = 0.5f * box.size();
        thing.velocity = VelocityOf(id, thing.center, dt);
        current_.push_back({id, thing.center});
        const int layer = object.layer();
        if (layer == enemyLayer_) {
            thing.boss = IsBossPart(object);
            out.enemies.push_back(thing);
        } else if (layer == shotLayer_) {
            out.shots.push_back(thing);
        } else if (layer == pickupLayer_) {
            out.pickups.push_back(thing);
        }
    }
    std::sort(current_.begin(), current_.end(),
              [](const Track& a, const Track& b) { return IdLess(a.id, b.id); });
    // The sorted centres become the reference for the next look; the old ones are cleared there,
    // and both vectors keep their memory.
    std::swap(previous_, current_);
    SortByPlace(out.enemies);
    SortByPlace(out.shots);
    SortByPlace(out.pickups);
}

} // namespace Vexa
