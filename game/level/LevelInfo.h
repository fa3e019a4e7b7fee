#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"

namespace Vexa {

class LevelSectionInfo;

// The level being played: the sections stacked bottom to top, and the level progress, how far
// the view has travelled up them. One per level scene, made on first access; it goes with the
// level scene, and its removal writes the save file.
class LevelInfo : public engine::Behaviour {
    ENGINE_OBJECT(LevelInfo)
public:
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

    // Joins a section object: its spawn marks move up by the height below it, and its section
    // record is placed on top of the others.
    void Concatent(engine::GameObject& levelSecInfo);
    // Totals the sections' contents into the level statistics.
    void OnAllSectionLoaded();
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

private:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    static inline LevelInfo* instance_ = nullptr;
    bool steppedOnce_ = false;
};

// Marks the level scroller object.
class LevelScroller : public engine::Behaviour {
    ENGINE_OBJECT(LevelScroller)
};

} // namespace Vexa
