#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Vexa {

// Puts the canvas on its object on the sorting layer `sortingLayerName` when it is made.
//
// JSON fields: "sortingLayerName".
class MyCanvas : public engine::Behaviour {
    ENGINE_OBJECT(MyCanvas)
public:
    std::string sortingLayerName = "UI";

private:
    void Awake() override;
};

} // namespace Vexa
