/*
 * Picks the fighter's controller by the platform the program is built for, so the choice between
 * desktop and touch is fixed at compile time.
 */
#include "game/control/PlatformController.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "game/combat/ControllerBase.h"
#include "game/control/ControllerDesktop.h"
#include "game/control/MyController_Type2.h"

namespace Vexa {

bool DesktopControls() {
#if defined(__ANDROID__) || (defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return false;
#else
    return true;
#endif
}

ControllerBase& AttachPlatformController(engine::GameObject& anchor) {
    // Searched by base class, so a controller of either kind counts and a second call returns the
    // first one's controller instead of adding another.
    if (ControllerBase* existing = anchor.GetComponent<ControllerBase>())
        return *existing;
    if (DesktopControls())
        return *anchor.AddComponent<ControllerDesktop>();
    return *anchor.AddComponent<MyController_Type2>();
}

} // namespace Vexa
