/*
 * Reports whatever language is set in `value`, English until that is changed.
 */
#pragma once

#include "engine/platform/SystemLanguage.h"

namespace engine {

class FakeSystemLanguage final : public ISystemLanguage {
public:
    SystemLanguage value = SystemLanguage::English;
    SystemLanguage language() const override { return value; }
};

} // namespace engine
