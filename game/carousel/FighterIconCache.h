#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/carousel/IconCache.h"

namespace engine {
class World;
}

namespace Vexa {

class FighterDescription;

// Icons of the fighters: a copy of `tmeplate` whose image shows the fighter (its locked picture,
// when it has one, while the save record has it locked) and whose child "LockedIcon" is shown
// while it is locked.
class FighterIconCache final : public IconCache {
public:
    FighterIconCache(engine::World& world, std::vector<const FighterDescription*> fighters,
                     engine::GameObject* tmeplate);

    int totalItemCount() const override { return static_cast<int>(fighters_.size()); }
    const FighterDescription* fighter(int index) const;
    // The index of the fighter with that id, or -1.
    int IndexOf(std::string_view fighterID) const;

    engine::Ref<engine::GameObject> tmeplate;

protected:
    CachedIcon CreateIcon(int index) override;

private:
    engine::World& world_;
    std::vector<const FighterDescription*> fighters_;
};

} // namespace Vexa
