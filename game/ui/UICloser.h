#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vexa {

// Bound to a window's close button: closes the window `windowName`, at once, or after the
// window's closing animation ("windowsClose" on `closeWindows`) has played to its end. A window
// removed while its closing animation runs is closed (forgotten by the window manager) then.
//
// JSON fields: "windowName", "closeWindows".
class UICloser : public engine::Behaviour {
    ENGINE_OBJECT(UICloser)
public:
    static constexpr std::string_view kCloseState = "windowsClose";

    std::string windowName;
    engine::Ref<engine::Animator> closeWindows;

    void Close();
    bool closing() const { return closeStart_; }

private:
    void Update() override;
    void OnDestroy() override;
    void Finish();

    bool closeStart_ = false;
};

} // namespace Vexa
