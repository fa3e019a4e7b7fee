#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"

namespace Vexa {

// One layer of the scrolling background: an object and how strongly it follows the view's
// movement and the level's scrolling.
struct BackgroundObj {
    ENGINE_RECORD(BackgroundObj)
public:
    engine::Ref<engine::GameObject> obj;
    float moveScale = 0;
    float scrollingScale = 0;
};

} // namespace Vexa
