#pragma once

#include "engine/core/GameObject.h"

namespace Vexa {

class ControllerBase;

// True on desktop builds (mouse, keyboard and gamepad); false on phones and tablets.
bool DesktopControls();

// The controller of the fighter anchored at `anchor`: the one it has, or a new desktop
// controller (desktop builds) or touch controller (elsewhere) added to it.
ControllerBase& AttachPlatformController(engine::GameObject& anchor);

} // namespace Vexa
