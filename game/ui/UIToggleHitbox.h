#pragma once

#include "game/ui/UIToggle.h"

namespace Vexa {

// The hit box switch: the fighter's hit box all the time rather than only while moving slowly,
// stored in the settings file.
class UIToggleHitbox : public UIToggle {
    ENGINE_OBJECT(UIToggleHitbox)
public:
    bool IsOn() const override;

protected:
    void Set(bool on) override;
};

} // namespace Vexa
