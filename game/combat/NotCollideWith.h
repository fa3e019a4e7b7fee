#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Vexa {

// Categories this object should not collide with; template data that nothing reads.
class NotCollideWith : public engine::Component {
    ENGINE_OBJECT(NotCollideWith)
public:
    std::vector<std::string> avoidCategories;
};

} // namespace Vexa
