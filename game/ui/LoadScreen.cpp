/*
 * Runs the loading curtain through static calls on the one live instance. PlayClose and PlayOpen
 * start an animation, whose event then calls DoorClosed or DoorOpened, and these run the callback
 * waiting for it. When the animation cannot play, `pending_` carries the event to Update, which
 * fires it instead.
 */
#include "game/ui/LoadScreen.h"

#include <utility>

#include "engine/anim/AnimationEvents.h"
#include "engine/audio/Audio.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/ui/CanvasCamera.h"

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

void LoadScreen::Awake() {
    instance = this;
    // Keeps the curtain alive across the scene change it covers.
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
    // A curtain destroyed after another has taken over must not clear the newer one's pointer.
    if (instance == this)
        instance = nullptr;
}

void LoadScreen::SetShown(bool shown) {
    shown_ = shown;
    // Switches the children, not this object, so Update and the animator go on while the curtain
    // is hidden.
    for (const auto& child : gameObject().children())
        child->SetActive(shown);
}

bool LoadScreen::Play(const std::string& state) {
    engine::Animator* a = animator.get();
    if (!a || !a->HasState(0, engine::Animator::StringToHash(state)))
        return false;
    a->Play(state, 0, 0);
    return true;
}

void LoadScreen::Update() {
    // Emptied before the event runs, so a callback that starts the curtain again can leave a new
    // pending event without it being wiped.
    switch (std::exchange(pending_, Pending::none)) {
    case Pending::closed:
        DoorClosed();
        break;
    case Pending::opened:
        DoorOpened();
        break;
    case Pending::none:
        break;
    }
}

void LoadScreen::PlayClose() {
    LoadScreen* screen = instance;
    if (!screen)
        return;
    RenderWithCurrentCamera(screen->gameObject());
    screen->SetShown(true);
    // Left to Update and not called here, so a caller may still set its callback just after
    // PlayClose returns.
    if (!screen->Play(screen->closeAnim))
        screen->pending_ = Pending::closed;
    engine::Audio::PostEvent(screen->CloseSFX, &screen->gameObject());
}

void LoadScreen::PlayOpen() {
    LoadScreen* screen = instance;
    if (!screen)
        return;
    if (!screen->Play(screen->openAnim))
        screen->pending_ = Pending::opened;
    engine::Audio::PostEvent(screen->OpenSFX, &screen->gameObject());
}

void LoadScreen::DoorClosed() {
    if (auto callback = std::exchange(OnCloseAnimFinished, nullptr))
        callback();
}

void LoadScreen::DoorOpened() {
    auto callback = std::exchange(OnOpenAnimFinished, nullptr);
    SetShown(false);
    if (callback)
        callback();
}

// Gives open animations a second event name with the same effect as DoorOpened.
void LoadScreen::OpenAnimFinished() {
    DoorOpened();
}

} // namespace Vexa
