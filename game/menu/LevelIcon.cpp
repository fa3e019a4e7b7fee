/*
 * Colours the image on its own object according to the icon's state. Paint runs at Start and again
 * every frame, so a change to the state or to a colour shows without any notification.
 */
#include "game/menu/LevelIcon.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"

namespace Vexa {

ENGINE_REFLECT(LevelIcon, engine::Behaviour, r) {
    r.Field("state", &LevelIcon::state)
        .Field("notUsedColor", &LevelIcon::notUsedColor)
        .Field("usedColor", &LevelIcon::usedColor)
        .Field("lockedColor", &LevelIcon::lockedColor)
        .Field("overflowedColor", &LevelIcon::overflowedColor);
}

const engine::Color& LevelIcon::ColorOf(State s) const {
    switch (s) {
    case State::used:
        return usedColor;
    case State::overflowed:
        return overflowedColor;
    case State::locked:
        return lockedColor;
    case State::notUsed:
        // Shares the return below, which also covers a value outside the enum.
        break;
    }
    return notUsedColor;
}

void LevelIcon::Start() {
    Paint();
}

void LevelIcon::Update() {
    Paint();
}

void LevelIcon::Paint() {
    // Without an image the icon does nothing.
    if (engine::ui::Image* image = GetComponent<engine::ui::Image>())
        image->color = ColorOf(state);
}

} // namespace Vexa
