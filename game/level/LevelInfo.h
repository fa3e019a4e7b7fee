#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"

namespace Vexa {

class LevelSectionInfo;

// The level being played: the sections stacked bottom to top, and the level progress, how far
// the view has travelled up them. Every physics step, before anything else, it advances the
// progress at the current section's speed, holds it while key objects live, carries pending
// enemies along while delay objects live, wakes the dormant objects whose marks it reached and
// tells the fighter when the level has been flown through. One per level scene, made on first
// access; it goes with the level scene, and its removal writes the save file.
class LevelInfo : public engine::Behaviour {
    ENGINE_OBJECT(LevelInfo)
public:
    // One stop of the progress by key objects: where (and when, in game seconds) it came to
    // rest and by which objects, and where it started moving again; the summary of a run
    // reports them.
    struct ProgressHold {
        float stoppedAt = 0;
        double stoppedTime = 0;
        std::vector<std::string> keys;
        std::optional<float> resumedAt;
        std::optional<double> resumedTime;
    };

    // Kept at (0, progress, 0): whatever hangs below it travels with the view.
    engine::Ref<engine::GameObject> levelScroller;
    // Live delay objects; while there are any, the progress they make is set aside.
    int DelayProgress = 0;
    float delayedProgress = 0;
    // The view's displacement in the last physics step.
    glm::vec3 scrollingDelta{0.0f};
    // Objects that hold the progress while they live.
    std::vector<engine::Ref<engine::GameObject>> progressKeyGameObject;
    // Held progress comes to rest once it reaches this.
    float pauseProgressTarget = 0;
    float currentLevelProgressSpeed = 0;
    float targetLevelProgressSpeed = 0;
    float progress = 0;
    // Bottom first.
    std::vector<engine::Ref<LevelSectionInfo>> sections;

    // The level's instance, made first (an object "LevelInfo" in the active scene) when there
    // is none; null only without a world.
    static LevelInfo* Instance();
    // The instance if there is one; never makes one (for removal paths and read-outs).
    static LevelInfo* Find() { return instance_; }

    // Joins a section object: the spawn marks of its direct children move up by the height
    // below it, and its section record is placed on top of the others.
    void Concatent(engine::GameObject& levelSecInfo);
    // Totals the sections' contents into the level statistics, and reports spawn marks that
    // lie outside the level (those above it are brought down to its top).
    void OnAllSectionLoaded();
    // Releases the hold `go` kept, if any. Every gameplay object calls it when it dies.
    void OnGamePlayObjectDead(engine::GameObject* go);
    // Holds the progress from now on while `uiObj` lives or until StopPauseProgressByUI.
    void PauseProgressByUI(engine::GameObject* uiObj);
    void StopPauseProgressByUI(engine::GameObject* uiObj);
    void AddToLevelScroller() {}

    // One progress step of `dt` seconds (every physics step; once when first enabled).
    void StepProgress(float dt);

    // Sum of the joined sections' heights.
    float Height() const;
    // The section whose range holds the progress (a boundary belongs to the upper one); the
    // last one beyond the top or below zero; null without sections.
    LevelSectionInfo* CurrentSection() const;
    float Width() const;
    float PlayableWidth() const;
    float PlayableHeight() const;
    float LeftBound() const;
    float RightBound() const;
    float PlayableLeftBound() const;
    float PlayableRightBound() const;
    // Bottom edge at the progress.
    engine::Rect PlayableRect() const;

    // True the first time a section's collection meets `counted`, so an object that stays
    // active while later sections collect is totalled once.
    bool CountOnce(const engine::Object& counted);
    // The progress holds so far, oldest first; the last one may still be going on.
    const std::vector<ProgressHold>& holds() const { return holds_; }
    // The fighter has been told that the level was flown through.
    bool levelFinishCalled() const { return levelFinishCalled_; }

private:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Index in `sections` of CurrentSection(), −1 without one.
    int CurrentSectionIndex() const;
    // The section's speed at the current difficulty. A section whose speed is not positive is
    // crossed at the speed of the nearest section below it that has one (1 when none has).
    float SectionSpeed(int index) const;
    void CarryPendingEnemies(LevelSectionInfo& current, float oldProgress, float delta);
    void WakeReachedEnemies();
    // Notes the progress coming to rest under a hold, and moving on from `oldProgress`.
    void RecordHold(float oldProgress);
    void TellFighterLevelFinished();

    static inline LevelInfo* instance_ = nullptr;
    bool steppedOnce_ = false;
    bool levelFinishCalled_ = false;
    std::vector<ProgressHold> holds_;
    std::unordered_set<std::uint64_t> counted_;
};

// Marks the level scroller object.
class LevelScroller : public engine::Behaviour {
    ENGINE_OBJECT(LevelScroller)
};

} // namespace Vexa
