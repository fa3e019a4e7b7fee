#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace Vexa {

class LevelStatistics;

// The pause window ("PausePage"): the game stands still while it is open and it shows how the
// level's four tasks stand (enemies destroyed, untouched, wingmen saved, boss cores taken)
// beside the base score. Progress images show their fraction through the material value
// "percentage". Closing it restarts the clock unless a restart takes over.
//
// JSON fields: "resumGameEvent", "doNotResumeTimeScale", "txtBasicScore", "txtEnemyDestroy",
// "txtWingmanSaved", "txtBossCore", "imgEnemyDestroyProgress", "imgUntouchedProgress",
// "imgAllWingmanProgress", "imgAllBossCoreProgress", "imgUntouched", "imgTouched".
class PausePage final : public engine::Behaviour {
    ENGINE_OBJECT(PausePage)
public:
    static constexpr const char* kWindowName = "PausePage";

    std::string resumGameEvent;
    bool doNotResumeTimeScale = false;
    engine::Ref<engine::ui::Text> txtBasicScore;
    engine::Ref<engine::ui::Text> txtEnemyDestroy;
    engine::Ref<engine::ui::Text> txtWingmanSaved;
    engine::Ref<engine::ui::Text> txtBossCore;
    engine::Ref<engine::ui::Image> imgEnemyDestroyProgress;
    engine::Ref<engine::ui::Image> imgUntouchedProgress;
    engine::Ref<engine::ui::Image> imgAllWingmanProgress;
    engine::Ref<engine::ui::Image> imgAllBossCoreProgress;
    engine::Ref<engine::ui::Image> imgUntouched;
    engine::Ref<engine::ui::Image> imgTouched;

    // What the page shows for the level's counters.
    struct Figures {
        std::string score;
        std::string enemies;
        float enemyFraction = 0;
        bool touched = false;
        std::string wingmen;
        float wingmanFraction = 0;
        std::string bossCores;
        float bossCoreFraction = 0;
    };
    static Figures Measure(const LevelStatistics& statistics);

    // Opens the page while a fighter is in play and the page is not open; whether it is open.
    static bool Open();
    static bool IsOpen();
    // Closes the page when it is open.
    static void Close();

    // Buttons.
    void Resume() { Close(); }
    void ExitCurrentLevel();
    void RestartLevel();

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Show(const Figures& figures);

    // The counters shown last: texts are rewritten only when they change.
    struct Counters {
        int score = -1, killed = -1, total = -1, saved = -1, wingmen = -1, cores = -1,
            coresTotal = -1;
        bool touched = false;
        bool operator==(const Counters&) const = default;
    };
    Counters shown_;
};

} // namespace Vexa
