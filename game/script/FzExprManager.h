#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"

namespace Vexa {

class FzExprBase;

// The registry of expression values, used only for its statics: it lets the game invalidate
// the cached results of context-aware values when a loadout level changes.
class FzExprManager : public engine::Component {
    ENGINE_OBJECT(FzExprManager)
public:
    // Weak references to every value constructed: an entry reads null once its value is gone
    // and is dropped by the next Clean(). The registry never keeps a value alive.
    static const std::vector<FzExprBase*>& allExprs() { return Registry(); }

    // Drops the entries of values that no longer exist.
    static void Clean();
    // Clean(), then Invalidate() on every live value whose useContext is set; the others keep
    // their caches.
    static void InvalidateContextAwareExpressions();

private:
    friend class FzExprBase;
    static std::size_t Register(FzExprBase* value);
    static void Unregister(std::size_t index);
    static std::vector<FzExprBase*>& Registry();
    static inline std::size_t dead_ = 0;
};

} // namespace Vexa
