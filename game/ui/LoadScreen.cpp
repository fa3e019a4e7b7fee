/*
 * Shows and hides the loading curtain around a scene change. PlayClose reveals the children and
 * starts the closing animation, PlayOpen starts the opening one, and the animation events then run
 * the stored callbacks and hide the children. The object survives scene loads, so callbacks set
 * before a change can still fire after it.
 */
#include "game/ui/LoadScreen.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/audio/Audio.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"

namespace Vexa {

ENGINE_REFLECT(LoadScreen, engine::Behaviour, r) {
    r.Field("animator", &LoadScreen::animator)
        .Field("closeAnim", &LoadScreen::closeAnim)
        .Field("openAnim", &LoadScreen::openAnim)
        .Field("CloseSFX", &LoadScreen::CloseSFX)
        .Field("OpenSFX", &LoadScreen::OpenSFX);
}
ENGINE_ANIMATION_EVENT(LoadScreen, DoorClosed);
ENGINE_ANIMATION_EVENT(LoadScreen, DoorOpened);
ENGINE_ANIMATION_EVENT(LoadScreen, OpenAnimFinished);

// Starts hidden: shown_ is initially true, and SetShown brings the flag and the children into the
// same state.
void LoadScreen::Awake() {
    instance = this;
    world().DontDestroyOnLoad(&gameObject());
    SetShown(false);
}

void LoadScreen::OnEnable() {
    if (started_)
        return;
    started_ = true;
    engine::Log::Info("loading screen start");
}

void LoadScreen::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void LoadScreen::SetShown(bool shown) {
    shown_ = shown;
    // Only the children are switched, because deactivating the object itself would also stop its
    // animator.
    for (const auto& child : gameObject().children())
        child->SetActive(shown);
}

void LoadScreen::PlayClose() {
    LoadScreen* screen = instance;
    if (!screen)
        return;
    // The children are inactive after Awake or an earlier opening, so they must be shown before
    // the animation can be seen.
    screen->SetShown(true);
    if (engine::Animator* a = screen->animator.get())
        a->Play(screen->closeAnim, 0, 0);
    engine::Audio::PostEvent(screen->CloseSFX, &screen->gameObject());
}

// The curtain stays visible here; hiding it is left to the opening animation's events.
void LoadScreen::PlayOpen() {
    LoadScreen* screen = instance;
    if (!screen)
        return;
    if (engine::Animator* a = screen->animator.get())
        a->Play(screen->openAnim, 0, 0);
    engine::Audio::PostEvent(screen->OpenSFX, &screen->gameObject());
}

void LoadScreen::DoorClosed() {
    // The exchange empties the member before the call, so a callback stored from inside the
    // running one is kept for the next close.
    if (auto callback = std::exchange(OnCloseAnimFinished, nullptr))
        callback();
}

void LoadScreen::DoorOpened() {
    auto callback = std::exchange(OnOpenAnimFinished, nullptr);
    // Hidden before the callback runs, so a callback that calls PlayClose shows the curtain again
    // and it stays shown.
    SetShown(false);
    if (callback)
        callback();
}

void LoadScreen::OpenAnimFinished() {
    if (OnOpenAnimFinished)
        OnOpenAnimFinished();
    SetShown(false);
}

} // namespace Vexa
