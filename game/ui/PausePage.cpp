/*
 * Stops game time while the pause page exists and shows the level's statistics on it. The static
 * calls open and close the page by name through the game manager's window manager. Each Update
 * compares the live counters with those last shown and, on a change, lets Measure turn them into
 * texts and fractions that Show writes to the elements. OnDestroy lets time run again unless a
 * restart has asked it not to.
 */
#include "game/ui/PausePage.h"

#include <cmath>
#include <string>

#include "engine/anim/AnimationEvents.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Format.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/level/LevelStatistics.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

ENGINE_REFLECT(PausePage, engine::Behaviour, r) {
    r.Field("resumGameEvent", &PausePage::resumGameEvent)
        .Field("doNotResumeTimeScale", &PausePage::doNotResumeTimeScale)
        .Field("txtBasicScore", &PausePage::txtBasicScore)
        .Field("txtEnemyDestroy", &PausePage::txtEnemyDestroy)
        .Field("txtWingmanSaved", &PausePage::txtWingmanSaved)
        .Field("txtBossCore", &PausePage::txtBossCore)
        .Field("imgEnemyDestroyProgress", &PausePage::imgEnemyDestroyProgress)
        .Field("imgUntouchedProgress", &PausePage::imgUntouchedProgress)
        .Field("imgAllWingmanProgress", &PausePage::imgAllWingmanProgress)
        .Field("imgAllBossCoreProgress", &PausePage::imgAllBossCoreProgress)
        .Field("imgUntouched", &PausePage::imgUntouched)
        .Field("imgTouched", &PausePage::imgTouched);
}

ENGINE_ANIMATION_EVENT(PausePage, Resume);
ENGINE_ANIMATION_EVENT(PausePage, ExitCurrentLevel);
ENGINE_ANIMATION_EVENT(PausePage, RestartLevel);

namespace {

constexpr const char* kPercentage = "percentage";

// Null without a game manager or before it has a window manager; the callers check for that.
WindowManager* Windows() {
    GameManager* manager = GameManager::Instance;
    return manager ? manager->windowManager.get() : nullptr;
}

// The guard avoids a division by zero and gives an empty bar for a level that has none of the
// things counted.
float Ratio(int part, int whole) {
    return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0.0f;
}

// "rescued/total", or "0/0" when the level has none.
std::string OutOf(int part, int whole) {
    return whole > 0 ? engine::Format("{0:F0}/{1}", part, whole) : std::string("0/0");
}

void SetFill(const engine::Ref<engine::ui::Image>& image, float fraction) {
    if (engine::ui::Image* target = image.get())
        target->material().SetFloat(kPercentage, fraction);
}

// The image's object goes on and off, so what is drawn on it goes with it.
void SetShown(const engine::Ref<engine::ui::Image>& image, bool shown) {
    // Skips the call when the object is already in the wanted state.
    if (engine::ui::Image* target = image.get();
        target && target->gameObject().activeSelf() != shown)
        target->gameObject().SetActive(shown);
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* target = text.get())
        target->text = value;
}

} // namespace

// With 3 of 4 enemies killed the fraction is 0.75 and the text "75%"; 1 of 2 wingmen gives "1/2"
// and a half-full bar. A level without enemies reads "0%".
PausePage::Figures PausePage::Measure(const LevelStatistics& s) {
    Figures figures;
    figures.score = std::to_string(s.baseScore);
    figures.enemyFraction = Ratio(s.enemyKilled, s.totalEnemyCount);
    figures.enemies = engine::Format("{0:F0}%", figures.enemyFraction * 100.0f);
    figures.touched = s.playerHurted;
    figures.wingmen = OutOf(s.wingmanSaved, s.totalWingmanCount);
    figures.wingmanFraction = Ratio(s.wingmanSaved, s.totalWingmanCount);
    figures.bossCores = OutOf(s.bossCoreKilled, s.totalBossCore);
    figures.bossCoreFraction = Ratio(s.bossCoreKilled, s.totalBossCore);
    return figures;
}

bool PausePage::IsOpen() {
    const WindowManager* windows = Windows();
    return windows && windows->FindWindow(kWindowName);
}

// True means the page is open when the call returns, so a second call while it is open succeeds
// without making another window.
bool PausePage::Open() {
    WindowManager* windows = Windows();
    if (!windows || IsOpen())
        return IsOpen();
    // Only a level with a fighter in play pauses (not its end, not a dead fighter's pages).
    if (!windows->world().FindWithTag("Player"))
        return false;
    return windows->OpenWindow(kWindowName) != nullptr;
}

void PausePage::Close() {
    if (WindowManager* windows = Windows())
        windows->CloseWindow(kWindowName);
}

void PausePage::Start() {
    // Set to 0 here and put back in OnDestroy, so the stop lasts as long as the page does.
    world().time().timeScale = 0;
    // A bar may have a canvas of its own on its object; it is switched on so that the bar can
    // draw.
    for (const auto* image : {&imgEnemyDestroyProgress, &imgUntouchedProgress,
                              &imgAllWingmanProgress, &imgAllBossCoreProgress})
        if (const engine::ui::Image* target = image->get())
            if (auto* canvas = target->gameObject().GetComponent<engine::ui::Canvas>())
                canvas->SetEnabled(true);
    // Show does not touch this bar, so it stays empty; the touched and untouched pictures tell the
    // result instead.
    SetFill(imgUntouchedProgress, 0.0f);
}

void PausePage::Update() {
    const LevelStatistics& s = LevelStatistics::Instance();
    // The values follow the order of the fields in Counters, so a reordering there must be
    // repeated here.
    const Counters now{s.baseScore,         s.enemyKilled,    s.totalEnemyCount, s.wingmanSaved,
                       s.totalWingmanCount, s.bossCoreKilled, s.totalBossCore,   s.playerHurted};
    // One changed counter refreshes the whole page; an unchanged frame builds no strings.
    if (now == shown_)
        return;
    shown_ = now;
    Show(Measure(s));
}

void PausePage::Show(const Figures& figures) {
    SetText(txtBasicScore, figures.score);
    SetText(txtEnemyDestroy, figures.enemies);
    SetFill(imgEnemyDestroyProgress, figures.enemyFraction);
    SetShown(imgTouched, figures.touched);
    SetShown(imgUntouched, !figures.touched);
    SetText(txtWingmanSaved, figures.wingmen);
    SetFill(imgAllWingmanProgress, figures.wingmanFraction);
    SetText(txtBossCore, figures.bossCores);
    SetFill(imgAllBossCoreProgress, figures.bossCoreFraction);
}

// Resuming hangs on the page's destruction, so it does not matter which path closed it. The scale
// becomes 1, not the value it had before the pause, and the resume sound is posted even when time
// stays stopped.
void PausePage::OnDestroy() {
    if (!doNotResumeTimeScale)
        world().time().timeScale = 1;
    engine::Audio::PostEvent(resumGameEvent);
}

void PausePage::ExitCurrentLevel() {
    Close();
    if (GameManager* manager = GameManager::Instance)
        manager->ExitCurrentLevel();
}

void PausePage::RestartLevel() {
    // Must come before Close, because OnDestroy reads it: this page then leaves the time scale at
    // 0 when the level restarts.
    doNotResumeTimeScale = true;
    Close();
    if (GameManager* manager = GameManager::Instance)
        manager->RestartLevel();
}

} // namespace Vexa
