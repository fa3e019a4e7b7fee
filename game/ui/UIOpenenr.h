#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Vexa {

// Bound to a button: opens the window `windowName`.
//
// JSON fields: "windowName".
class UIOpenenr : public engine::Behaviour {
    ENGINE_OBJECT(UIOpenenr)
public:
    std::string windowName;

    void Open();
};

} // namespace Vexa
