#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vexa {

class DailyMissionProgressBar;

// The daily missions window: the i-th bar shows the i-th mission in play; bars beyond the
// missions show nothing.
//
// JSON fields: "progressBars".
class DailyMisisonWindow final : public engine::Behaviour {
    ENGINE_OBJECT(DailyMisisonWindow)
public:
    std::vector<engine::Ref<DailyMissionProgressBar>> progressBars;

    // Closes the window through the window manager that opened it (or removes it when none
    // did). Bound to the close button.
    void Close();

private:
    void Update() override;

    // More missions in play than bars was reported.
    bool reportedTooFewBars_ = false;
};

} // namespace Vexa
