#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Vexa {

// Bound to a button: opens a web page in the system's browser. The links are data; only
// http and https links are handed to the platform, anything else is refused with a warning.
// `iosURL` is the page for a store this program does not run on; it is kept, not opened.
//
// JSON fields: "androidURL", "iosURL".
class uiOpenUrl : public engine::Behaviour {
    ENGINE_OBJECT(uiOpenUrl)
public:
    std::string androidURL;
    std::string iosURL;

    // True when the page was handed to the browser.
    bool OpenURL();
};

} // namespace Vexa
