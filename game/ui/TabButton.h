#pragma once

#include <string_view>

#include "engine/anim/Animatable.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vexa {

// A tab that sits right after the tab before it (`prev`) and is `defaultAnchorWidth` + `grow`
// of the bar wide; animations drive "grow" to widen the chosen tab.
//
// JSON fields: "grow", "prev", "defaultAnchorWidth".
class TabButton : public engine::Behaviour, public engine::IAnimatable {
    ENGINE_OBJECT(TabButton)
public:
    float grow = 0;
    engine::Ref<TabButton> prev;
    float defaultAnchorWidth = 1.0f / 3.0f;

    // Places the horizontal anchors after `prev`'s.
    void Arrange();

    bool SetAnimatedFloat(std::string_view property, float value) override;

private:
    void Update() override { Arrange(); }
};

} // namespace Vexa
