#pragma once

#include "engine/ui/Graphic.h"

namespace Vexa {

// An area that draws nothing and takes every pointer over its rectangle: put a Button on it
// for a large invisible hit area, or leave it alone to block what lies below.
class invisibleButton : public engine::ui::Graphic {
    ENGINE_OBJECT(invisibleButton)
public:
    void Submit(engine::RenderContext& context) const override;
};

} // namespace Vexa
