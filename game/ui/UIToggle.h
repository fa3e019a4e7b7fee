#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CheckedSprite.h"
#include "engine/ui/Image.h"

namespace Vexa {

// A settings switch drawn as an image with a sprite for on and one for off. The image follows
// the setting every frame (another switch or a reloaded settings file may change it).
//
// JSON fields (of every switch): "image", "onSprite", "offSprite".
class UIToggle : public engine::Behaviour {
    ENGINE_OBJECT(UIToggle)
public:
    engine::Ref<engine::ui::Image> image;
    engine::ui::CheckedSprite onSprite;
    engine::ui::CheckedSprite offSprite;

    // Flips the setting.
    void Toggle();
    virtual bool IsOn() const = 0;

protected:
    virtual void Set(bool on) = 0;
    void Start() override { Show(); }
    void Update() override { Show(); }
    // The sprite of the current state.
    void Show();

private:
    // What the image shows now; none before the first Show.
    int shown_ = -1;
};

} // namespace Vexa
