/*
 * Fills the label once, on waking, so later combo changes do not reach it; prefix "x", level 3 and
 * suffix "!" give "x3!".
 */
#include "game/hud/ComboAnnouncement.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/hud/InGameScoreDisplay.h"

namespace Vexa {

ENGINE_REFLECT(ComboAnnouncement, engine::Behaviour, r) {
    r.Field("label", &ComboAnnouncement::label)
        .Field("prefix", &ComboAnnouncement::prefix)
        .Field("suffix", &ComboAnnouncement::suffix);
}

void ComboAnnouncement::Awake() {
    if (engine::ui::Text* text = label.get())
        text->text = prefix + std::to_string(CurrentComboLevel()) + suffix;
}

} // namespace Vexa
