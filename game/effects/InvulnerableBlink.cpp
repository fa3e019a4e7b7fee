/*
 * Dims an object's renderers on and off while its body is invulnerable. Start finds the renderers
 * and the body; Update polls the body, and OpacityAt turns the time since the window began into an
 * opacity for Write. blinking_ remembers the previous update's state, which is how the start and
 * end of a window are noticed.
 */
#include "game/effects/InvulnerableBlink.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/effects/FeedbackSettings.h"

namespace Vexa {

ENGINE_REFLECT(InvulnerableBlink, engine::Behaviour, r) {
    r.Field("frequency", &InvulnerableBlink::frequency, engine::AtLeast(0).Warn())
        .Field("lowOpacity", &InvulnerableBlink::lowOpacity, engine::AtLeast(0).Warn());
}

float InvulnerableBlink::OpacityAt(float elapsed) const {
    if (FeedbackSettings::reducedFlashing() || frequency <= 0)
        return lowOpacity;
    // Starts dim, so even the shortest window shows.
    const float phase = elapsed * frequency - std::floor(elapsed * frequency);
    // At 8 blinks per second, 0.1 s gives phase 0.8 and full opacity; 0.15 s gives 1.2, which
    // wraps to 0.2 and shows dim.
    return phase < 0.5f ? lowOpacity : 1.0f;
}

void InvulnerableBlink::Start() {
    std::vector<engine::Renderer*> found;
    gameObject().GetComponentsInChildren(found, true);
    renderers_.assign(found.begin(), found.end());
    GamePlayObjectBase* body = GetComponent<GamePlayObjectBase>();
    body_ = body ? body : gameObject().GetComponentInParent<GamePlayObjectBase>();
}

void InvulnerableBlink::Update() {
    GamePlayObjectBase* body = body_.get();
    const bool invulnerable = body && !body->isDead && body->Invulnerable();
    const float now = static_cast<float>(world().time().time);
    // Stamped only as a window begins. Doing it on every update would hold the elapsed time at 0
    // and the object would stay dim.
    if (invulnerable && !blinking_)
        since_ = now;
    if (invulnerable)
        Write(OpacityAt(now - since_));
    else if (blinking_)
        Write(1.0f);
    blinking_ = invulnerable;
}

void InvulnerableBlink::OnDisable() {
    if (blinking_)
        Write(1.0f);
    // If the object is still invulnerable when updates resume, this makes a new window begin.
    blinking_ = false;
}

void InvulnerableBlink::Write(float opacity) {
    static const int id = engine::Material::PropertyToID("opacity");
    for (const auto& ref : renderers_)
        if (engine::Renderer* renderer = ref.get())
            renderer->material().SetFloat(id, opacity);
}

} // namespace Vexa
