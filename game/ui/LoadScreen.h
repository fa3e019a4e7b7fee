#pragma once

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vexa {

// The loading curtain: closes before a scene change and opens after it, calling back when its
// animations reach their events. One for the whole run. The curtain's visuals are the children
// of its object; the object itself stays active so its animator keeps playing.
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

    // Animation events.
    void DoorClosed();
    void DoorOpened();
    void OpenAnimFinished();

    bool isShown() const { return shown_; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void SetShown(bool shown);

    bool shown_ = true;
    bool started_ = false;
};

} // namespace Vexa
