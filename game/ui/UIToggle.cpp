/*
 * Flips a setting that subclasses supply through IsOn and Set, and draws its state. After Set,
 * Show reads the setting again, so the sprite reflects what was really stored.
 */
#include "game/ui/UIToggle.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(UIToggle, engine::Behaviour, r) {
    r.Field("image", &UIToggle::image)
        .Field("onSprite", &UIToggle::onSprite)
        .Field("offSprite", &UIToggle::offSprite);
}
ENGINE_ANIMATION_EVENT(UIToggle, Toggle);

void UIToggle::Toggle() {
    Set(!IsOn());
    Show();
}

void UIToggle::Show() {
    const bool on = IsOn();
    if (shown_ == static_cast<int>(on))
        return;
    engine::ui::Image* target = image.get();
    if (!target)
        return;
    target->sprite = on ? onSprite : offSprite;
    // Recorded only after the sprite is set, so a missing image is tried again next frame.
    shown_ = static_cast<int>(on);
}

} // namespace Vexa
