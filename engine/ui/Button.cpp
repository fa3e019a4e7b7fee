/*
 * Pointer handlers and the focus setter just record flags, which LateUpdate turns into a tint for
 * the target graphic. Clicks go through Press instead, which checks interactability at that moment
 * before firing onClick. Disabling clears the flags, so no press or focus carries over.
 */
#include "engine/ui/Button.h"

#include "engine/data/Reflect.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

// The tint follows the state after every behaviour has had its say for the frame.
ENGINE_REFLECT(Button, Behaviour, r) {
    r.Field("interactable", &Button::interactable);
    r.Field("targetGraphic", &Button::targetGraphic);
    r.Field("normalColor", &Button::normalColor);
    r.Field("pressedColor", &Button::pressedColor);
    r.Field("disabledColor", &Button::disabledColor);
    r.Field("highlightedColor", &Button::highlightedColor);
    r.Field("onClick", &Button::onClick);
    r.Field("navigable", &Button::navigable);
    r.Field("defaultFocus", &Button::defaultFocus);
    r.ExecutionOrder(9000);
}

Graphic* Button::target() const {
    if (Graphic* g = targetGraphic.get())
        return g;
    return GetComponent<Graphic>();
}

Color Button::stateColor() const {
    if (!interactable)
        return disabledColor;
    // Dragging off keeps pressed_ set, so sliding back before release shows the pressed colour
    // again.
    if (pressed_ && inside_)
        return pressedColor;
    if (focused_)
        return highlightedColor;
    return normalColor;
}

void Button::Press() {
    if (IsInteractable())
        onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable())
        return;
    pressed_ = true;
    // Shows the pressed tint even when no enter event came before the press.
    inside_ = true;
}

void Button::OnPointerUp(PointerEventData&) {
    // Unconditional, so a button made non-interactable mid-press still lets go.
    pressed_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::OnPointerEnter(PointerEventData&) {
    inside_ = true;
}

void Button::OnPointerExit(PointerEventData&) {
    inside_ = false;
}

void Button::OnDisable() {
    pressed_ = false;
    inside_ = false;
    focused_ = false;
    // Not stateColor(), which would leave disabledColor on a non-interactable button.
    if (Graphic* g = target())
        g->SetTint(normalColor);
}

void Button::LateUpdate() {
    if (Graphic* g = target())
        g->SetTint(stateColor());
}

} // namespace engine::ui
