#pragma once

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vexa {

// The loading curtain: closes before a scene change and opens after it, calling back when its
// animations reach their events. One for the whole run. The curtain's visuals are the children
// of its object; the object itself stays active so its animator keeps playing. A curtain whose
// animator cannot play the state asked for (none set, or a state it lacks) reaches the state's
// event on its next frame instead, so nobody waits forever for a callback.
//
// JSON fields: "animator", "closeAnim", "openAnim", "CloseSFX", "OpenSFX".
class LoadScreen : public engine::Behaviour {
    ENGINE_OBJECT(LoadScreen)
public:
    static inline LoadScreen* instance = nullptr;

    engine::Ref<engine::Animator> animator;
    std::string closeAnim;
    std::string openAnim;
    // Audio events.
    std::string CloseSFX;
    std::string OpenSFX;

    // One-shot: cleared before they run, so a callback may set the next one.
    std::function<void()> OnCloseAnimFinished;
    std::function<void()> OnOpenAnimFinished;

    // Show the curtain and play its close animation. Nothing without an instance.
    static void PlayClose();
    // Play the open animation. Nothing without an instance.
    static void PlayOpen();

    // Animation events. Each calls its callback once and clears it first; the two open events
    // also hide the curtain (before the callback, which may close it again).
    void DoorClosed();
    void DoorOpened();
    void OpenAnimFinished();

    bool isShown() const { return shown_; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;
    void SetShown(bool shown);
    // Plays `state`; false when the animator cannot.
    bool Play(const std::string& state);

    enum class Pending { none, closed, opened };
    // The event owed by a curtain that could not play its animation.
    Pending pending_ = Pending::none;
    bool shown_ = true;
    bool started_ = false;
};

} // namespace Vexa
