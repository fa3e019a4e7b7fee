/*
 * Turns an object's hit points into a bar fill, a percentage text and an opacity. The HP delegate
 * only stamps the time of a change; LateUpdate then works out opacity and fraction each frame and
 * hands them to Show, which alone touches the bar and the label. Awake subscribes and hides both
 * parts, and OnDestroy unsubscribes with the id kept from Awake. Visibility and fading share
 * `fadeoutStartTime`, so Opacity changes state and is more than a query.
 */
#include "game/hud/HealthBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ForEachComponentBelow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/combat/GamePlayObjectBase.h"

namespace Vexa {

ENGINE_REFLECT(HealthBar, engine::Behaviour, r) {
    r.Field("gamePlayObject", &HealthBar::gamePlayObject)
        .Field("bar", &HealthBar::bar)
        .Field("text", &HealthBar::text)
        .Field("fadeoutCurve", &HealthBar::fadeoutCurve, engine::AtLeast(0).Warn())
        .Field("lowHealthThresh", &HealthBar::lowHealthThresh)
        .Field("visibilityType", &HealthBar::visibilityType)
        .Field("lockRelativeLocation", &HealthBar::lockRelativeLocation)
        .Field("fadeoutDuration", &HealthBar::fadeoutDuration, engine::AtLeast(0).Warn());
}

namespace {

const int kPercentage = engine::Material::PropertyToID("percentage");
const int kOpacity = engine::Material::PropertyToID("opacity");

float Fraction(const GamePlayObjectBase& object) {
    const float max = object.maxHP.Eval(nullptr);
    // A maximum of 0 gives 0 instead of a division by zero, so such an object reads as empty.
    return max > 0 ? object.Hp() / max : 0.0f;
}

// A part on its own object goes on and off with the object (so its backing goes with it); one on
// the bar's own object only stops drawing.
void SetShown(engine::Renderer& part, const engine::GameObject& owner, bool shown) {
    if (&part.gameObject() == &owner)
        part.SetEnabled(shown);
    else
        part.gameObject().SetActive(shown);
}

glm::vec2 Planar(const glm::vec3& v) {
    return {v.x, v.y};
}

} // namespace

void HealthBar::Awake() {
    // Far enough in the past that the default 3 s fade is already over when the game clock starts
    // at 0.
    fadeoutStartTime = -1000;
    if (GamePlayObjectBase* object = gamePlayObject.get()) {
        // The handler holds a Ref and resolves it at each call, so a change that arrives after the
        // bar has gone does nothing.
        engine::Ref<HealthBar> self(this);
        subscription_ = object->DelegateOnHPChanged.Add([self](float oldHP) {
            if (HealthBar* healthBar = self.get())
                healthBar->OnHpChanged(oldHP);
        });
        // Measured once, in x and y only; LateUpdate adds it to the object's position and keeps
        // the bar's own z.
        relativeOffset_ = Planar(transform().position()) - Planar(object->transform().position());
    }
    // `shown_` starts out true, so this call counts as a change and really hides the parts.
    Show(false, 0.0f, 0.0f);
}

void HealthBar::OnDestroy() {
    if (GamePlayObjectBase* object = gamePlayObject.get())
        object->DelegateOnHPChanged.Remove(subscription_);
}

bool HealthBar::IsVisible() const {
    if (visibilityType == VisibilityType::ShowAlways)
        return true;
    const GamePlayObjectBase* object = gamePlayObject.get();
    if (!object)
        return false;
    // Comes before the type check, so low hit points show under ShowChanged too: 25 of 100 is
    // 0.25, under the default 0.3.
    if (Fraction(*object) <= lowHealthThresh)
        return true;
    return visibilityType == VisibilityType::ShowNotFull &&
           object->Hp() < object->maxHP.Eval(nullptr);
}

void HealthBar::OnHpChanged(float /*oldHP*/) {
    if (visibilityType == VisibilityType::ShowChanged)
        fadeoutStartTime = static_cast<float>(world().time().time);
}

float HealthBar::Opacity(float now) {
    if (IsVisible()) {
        // Moving the start along while visible makes the fade begin at full opacity in the frame
        // the bar stops being visible.
        fadeoutStartTime = now;
        return 1.0f;
    }
    const float elapsed = now - fadeoutStartTime;
    // The first test also keeps the division below from dividing by 0.
    if (fadeoutDuration <= 0 || elapsed >= fadeoutDuration)
        return 0.0f;
    // Halfway through a 3 s fade the base is 0.5: curve 1 gives 0.5, curve 2 gives 0.25.
    return std::pow(1.0f - elapsed / fadeoutDuration, fadeoutCurve);
}

void HealthBar::LateUpdate() {
    const float now = static_cast<float>(world().time().time);
    const float alpha = Opacity(now);
    const GamePlayObjectBase* object = gamePlayObject.get();
    const float fraction = object ? std::clamp(Fraction(*object), 0.0f, 1.0f) : 0.0f;
    Show(alpha > 0.0f, fraction, alpha);
    if (lockRelativeLocation && object) {
        const glm::vec3 at = object->transform().position();
        const glm::vec3 mine = transform().position();
        transform().SetPosition(
            glm::vec3(at.x + relativeOffset_.x, at.y + relativeOffset_.y, mine.z));
    }
    transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void HealthBar::Show(bool shown, float fraction, float alpha) {
    engine::SpriteRenderer* barRenderer = bar.get();
    engine::WorldText* label = text.get();
    // Parts are switched only on a change; the values below are written on every shown frame.
    if (shown != shown_) {
        shown_ = shown;
        if (barRenderer)
            SetShown(*barRenderer, gameObject(), shown);
        if (label)
            SetShown(*label, gameObject(), shown);
    }
    if (!shown)
        return;
    if (barRenderer) {
        barRenderer->material().SetFloat(kPercentage, fraction);
        // The bar's backing fades with it.
        engine::ForEachComponentBelow<engine::Renderer>(
            barRenderer->gameObject(),
            [alpha](engine::Renderer& renderer) { renderer.material().SetFloat(kOpacity, alpha); });
    }
    if (label) {
        // Truncates, so 0.999 reads 99%.
        const int percent = static_cast<int>(fraction * 100.0f);
        if (percent != shownPercent_) {
            shownPercent_ = percent;
            label->text = std::to_string(percent) + "%";
        }
        label->color = engine::Color(1.0f, 1.0f, 1.0f, alpha);
    }
}

} // namespace Vexa
