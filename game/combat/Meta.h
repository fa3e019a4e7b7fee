#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectMacros.h"

namespace Vexa {

// The categories of a gameplay object ("drone", "boss", …); killing it counts the daily-mission
// progress "kill" + each category.
class Meta : public engine::Component {
    ENGINE_OBJECT(Meta)
public:
    std::vector<std::string> types;
};

} // namespace Vexa
