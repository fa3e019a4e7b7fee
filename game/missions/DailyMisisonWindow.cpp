/*
 * Hands out the ids of the missions in play to the window's progress bars and closes the window.
 * Update copies ids from the save record into the bars by index, and the bars look up and draw
 * their own mission afterwards in LateUpdate. Close prefers the window manager's route and
 * destroys the object itself only when no open entry holds it.
 */
#include "game/missions/DailyMisisonWindow.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/core/GameManager.h"
#include "game/missions/DailyMissionProgressBar.h"
#include "game/persistence/GameDataModel.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

ENGINE_REFLECT(DailyMisisonWindow, engine::Behaviour, r) {
    r.Field("progressBars", &DailyMisisonWindow::progressBars);
}
ENGINE_ANIMATION_EVENT(DailyMisisonWindow, Close);

void DailyMisisonWindow::Update() {
    const GameManager* manager = GameManager::Instance;
    if (!manager || !manager->gameData)
        return;
    const GameDataModel::StringList& ids = manager->gameData->GetCurrentMissions();
    if (ids.size() > progressBars.size() && !reportedTooFewBars_) {
        engine::Log::Error("{0}: {1} daily missions in play but {2} progress bars",
                           gameObject().name(), ids.size(), progressBars.size());
        reportedTooFewBars_ = true;
    }
    for (std::size_t i = 0; i < progressBars.size(); ++i) {
        DailyMissionProgressBar* bar = progressBars[i].get();
        if (!bar)
            continue;
        // With 2 missions and 3 bars, the third bar gets an empty id, which it draws as blank.
        const std::string_view id = i < ids.size() ? std::string_view(ids[i]) : std::string_view();
        if (bar->missionId != id)
            bar->missionId.assign(id);
    }
}

void DailyMisisonWindow::Close() {
    if (GameManager* manager = GameManager::Instance)
        if (WindowManager* windows = manager->windowManager.get())
            for (const OpenedWindowTable::Entry* entry : windows->OpenedWindows.Entries())
                if (entry->window.get() == &gameObject()) {
                    // Returning right after the call ends the walk over the table and keeps the
                    // Destroy below for windows without an entry.
                    windows->CloseWindow(entry->name);
                    return;
                }
    world().Destroy(&gameObject());
}

} // namespace Vexa
