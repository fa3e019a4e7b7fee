#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/carousel/IconCache.h"

namespace engine {
class World;
}

namespace Vexa {

class PrincipleBuff;

// Icons of the buy-able upgrades: a copy of `tmeplate` whose image shows the upgrade's picture.
class BuffIconCache final : public IconCache {
public:
    BuffIconCache(engine::World& world, std::vector<const PrincipleBuff*> buffs,
                  engine::GameObject* tmeplate);

    int totalItemCount() const override { return static_cast<int>(buffs_.size()); }
    const PrincipleBuff* buff(int index) const;

    // The copies are made under this object (a slot takes them over when it binds them).
    engine::Ref<engine::GameObject> tmeplate;

protected:
    CachedIcon CreateIcon(int index) override;

private:
    engine::World& world_;
    std::vector<const PrincipleBuff*> buffs_;
};

} // namespace Vexa
