/*
 * Binds the focus navigation settings to their JSON fields, with range checks on the numbers, and
 * builds the default focus ring.
 */
#include "engine/ui/UiNavigationSettings.h"

#include "engine/data/Reflect.h"

namespace engine::ui {

ENGINE_REFLECT(UiNavigationSettings, DataAsset, r) {
    r.Field("repeatDelay", &UiNavigationSettings::repeatDelay, AtLeast(0));
    r.Field("repeatInterval", &UiNavigationSettings::repeatInterval, Above(0));
    r.Field("stickThreshold", &UiNavigationSettings::stickThreshold, InRange(0, 1));
    r.Field("ringSprite", &UiNavigationSettings::ringSprite);
    r.Field("ringColor", &UiNavigationSettings::ringColor);
    r.Field("ringPadding", &UiNavigationSettings::ringPadding);
    r.Field("ringMinScale", &UiNavigationSettings::ringMinScale, AtLeast(0));
}

UiNavigationSettings::UiNavigationSettings() {
    Sprite ring("sprites/ui/focus.svg");
    // The same border on all four sides keeps the ring's corners undistorted when it is drawn
    // sliced around buttons of different sizes.
    ring.border = glm::vec4(24.0f);
    ringSprite = ring;
}

} // namespace engine::ui
