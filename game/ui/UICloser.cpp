#include "game/ui/UICloser.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/data/Reflect.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

ENGINE_REFLECT(UICloser, engine::Behaviour, r) {
    r.Field("windowName", &UICloser::windowName).Field("closeWindows", &UICloser::closeWindows);
}
ENGINE_ANIMATION_EVENT(UICloser, Close);

void UICloser::Close() {
    if (closeStart_)
        return;
    engine::Animator* animator = closeWindows.get();
    const auto state = engine::Animator::StringToHash(kCloseState);
    if (!animator || !animator->HasState(0, state)) {
        Finish();
        return;
    }
    animator->Play(state, 0, 0);
    closeStart_ = true;
}

// The animation has no event of its own to end with: its end is watched here, in real or game
// time as the animator runs.
void UICloser::Update() {
    if (!closeStart_)
        return;
    const engine::Animator* animator = closeWindows.get();
    if (!animator || !animator->GetCurrentStateInfo(0).IsName(kCloseState) ||
        animator->GetCurrentStateInfo(0).normalizedTime >= 1)
        Finish();
}

void UICloser::OnDestroy() {
    if (closeStart_)
        Finish();
}

void UICloser::Finish() {
    closeStart_ = false;
    if (WindowManager* windows = WindowManager::Current())
        windows->CloseWindow(windowName);
}

} // namespace Vexa
