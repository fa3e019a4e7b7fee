/*
 * Ramps the game's time scale from 0 to 1 over a countdown. Start stops the clock and records the
 * start time; each Update works out the seconds left and the scale from it. It measures real time,
 * because scaled time stands still at scale 0.
 */
#include "game/ui/ResurrectionCountUI.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/PausePage.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

ENGINE_REFLECT(ResurrectionCountUI, engine::Behaviour, r) {
    r.Field("initialCountDown", &ResurrectionCountUI::initialCountDown, engine::AtLeast(0).Warn())
        .Field("coutndownText", &ResurrectionCountUI::coutndownText);
}

void ResurrectionCountUI::Start() {
    world().time().timeScale = 0;
    startTime = static_cast<float>(world().time().realtimeSinceStartup);
}

void ResurrectionCountUI::Update() {
    engine::TimeState& time = world().time();
    // The pause page owns the clock while it is open; the countdown waits for it.
    if (PausePage::IsOpen()) {
        // Moving the start along with the clock keeps now - startTime unchanged, so paused time
        // does not use up the countdown.
        startTime += static_cast<float>(time.unscaledDeltaTime);
        return;
    }
    const float now = static_cast<float>(time.realtimeSinceStartup);
    engine::Log::Info("[res count]{0} {1} {2}", initialCountDown, now, startTime);
    // Rounding up holds zero back until the full time has passed: 1.2 seconds into 3, ceil(1.8)
    // shows 2.
    countdown = static_cast<int>(std::ceil(startTime + static_cast<float>(initialCountDown) - now));
    if (coutndownText && countdown != shown_) {
        coutndownText->text = std::to_string(countdown);
        shown_ = countdown;
    }
    if (countdown <= 0) {
        if (GameManager* manager = GameManager::Instance; manager && manager->windowManager)
            manager->windowManager->CloseWindow("ResurrectionCountDown");
        world().Destroy(this);
        time.timeScale = 1;
        return;
    }
    // The elapsed share of the countdown: 1.5 of 3 seconds gives 0.5.
    time.timeScale = (now - startTime) / static_cast<float>(initialCountDown);
}

} // namespace Vexa
