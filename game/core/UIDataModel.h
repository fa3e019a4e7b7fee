#pragma once

#include <memory>
#include <string>

namespace Vexa {

class Assembly;

struct EquipmentUIData {
    std::shared_ptr<Assembly> assembly;
};

// What the front end has selected.
struct UIDataModel {
    // The fighter selected in the hangar.
    std::string upgradeUISelectedFighter;
    EquipmentUIData equipment;
};

} // namespace Vexa
