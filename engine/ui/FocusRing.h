#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace engine::ui {

class Canvas;
class Image;
class UiNavigationSettings;

// The frame drawn around the focused button: one sliced image on an overlay canvas of its own,
// above every other canvas (the top sorting layer at the highest order), so nothing on the
// screen hides it. It catches no pointer. The object is made on first show, survives scene
// changes and is switched off while hidden.
class FocusRing {
public:
    explicit FocusRing(World& world) : world_(world) {}

    // Frames `screenRect` (screen pixels from the bottom left); `scale` is the focused
    // button's screen pixels per canvas unit, so the ring matches the look of its canvas.
    void Show(const Rect& screenRect, float scale, const UiNavigationSettings& settings);
    void Hide();
    bool visible() const;
    // The ring's image while it exists (for tests and tools).
    Image* image() const;

private:
    void Create();

    World& world_;
    Ref<GameObject> root_;
    Ref<Canvas> canvas_;
    Ref<Image> image_;
    // The settings the image last took its look from.
    const UiNavigationSettings* applied_ = nullptr;
};

} // namespace engine::ui
