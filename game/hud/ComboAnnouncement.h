#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace Vexa {

// The announcement of a new combo level: writes the level just reached into its label when it
// appears, so one template serves every level of the game manager's list.
//
// JSON fields: "label", "prefix", "suffix".
class ComboAnnouncement final : public engine::Behaviour {
    ENGINE_OBJECT(ComboAnnouncement)
public:
    engine::Ref<engine::ui::Text> label;
    std::string prefix = "COMBO LV ";
    std::string suffix = "!";

private:
    void Awake() override;
};

} // namespace Vexa
