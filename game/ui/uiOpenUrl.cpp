/*
 * Registers the two link fields and an animation event that checks the Android link and passes it
 * to the platform's opener.
 */
#include "game/ui/uiOpenUrl.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"

namespace Vexa {

ENGINE_REFLECT(uiOpenUrl, engine::Behaviour, r) {
    r.Field("androidURL", &uiOpenUrl::androidURL).Field("iosURL", &uiOpenUrl::iosURL);
}
ENGINE_ANIMATION_EVENT(uiOpenUrl, OpenURL);

bool uiOpenUrl::OpenURL() {
    if (!engine::IsOpenableUrl(androidURL)) {
        engine::Log::Warning("not opening the link of {0}: only http and https links open",
                             gameObject().name());
        return false;
    }
    engine::IUrlOpener* opener = engine::Platform::urlOpener();
    // A platform without an opener gives false, just as an opener that reports failure does.
    return opener && opener->Open(androidURL);
}

} // namespace Vexa
