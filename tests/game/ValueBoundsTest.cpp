// Values that cannot be right, read from data into game components: refused where the game
// cannot work with them, warned about where it goes on; an expression value is checked only as a
// constant.

#include <gtest/gtest.h>

#include "tests/support/BoundCases.h"

namespace Vexa {
namespace {

using engine::test::BoundCase;
using engine::test::BoundOutcome;

// Feeds small JSON fragments for game components to a shared checker and compares both the outcome
// and the exact message. Each row holds a description, the fragment, the expected outcome and the
// text reported; an accepted row has no text. The text ties a value to its place: file, JSON
// pointer, the bound and the value found. The same bound can lead to different outcomes: a
// negative playableWidth is an error, while a negative height in the same component is only a
// warning.
TEST(ValueBounds, GameComponentsReportImpossibleValuesWithTheirFileAndPointer) {
    // The pointer counts from zero at every level, so the -1 in the second condition of the first
    // response is reported at messageResponses/0/conditions/1/count. The two lifeSpan rows belong
    // together: the plain -5 draws a warning, while an expression that returns -5 is accepted
    // because its result is not known at load. "Above 0" refuses zero itself; "at least 0" lets it
    // through.
    const BoundCase cases[] = {
        {"a section without playable height: the level camera would show nothing",
         R"("components": [{"type": "LevelSectionInfo", "playableHeight": 0}])",
         BoundOutcome::Error,
         "scenes/probe.json: /objects/0/components/0/playableHeight: must be above 0, got 0"},
        {"a negative playable width: positions are clamped between its edges",
         R"("components": [{"type": "LevelSectionInfo", "playableWidth": -9}])",
         BoundOutcome::Error,
         "scenes/probe.json: /objects/0/components/0/playableWidth: must be at least 0, got -9"},
        {"a section of negative height",
         R"("components": [{"type": "LevelSectionInfo", "height": -24}])", BoundOutcome::Warning,
         "scenes/probe.json: /objects/0/components/0/height: must be at least 0, got -24"},
        {"a constant expression value", R"("components": [{"type": "EnemyBase", "lifeSpan": -5}])",
         BoundOutcome::Warning,
         "scenes/probe.json: /objects/0/components/0/lifeSpan: must be at least 0, got -5"},
        {"a Lua expression value, known only when it runs",
         R"("components": [{"type": "EnemyBase", "lifeSpan": {"expr": "return -5"}}])",
         BoundOutcome::Accepted},
        {"a negative count", R"("components": [{"type": "EnemyBase", "bossCoreCount": -1}])",
         BoundOutcome::Warning,
         "scenes/probe.json: /objects/0/components/0/bossCoreCount: must be at least 0, got -1"},
        {"a negative coin value", R"("components": [{"type": "CoinReward", "value": -2}])",
         BoundOutcome::Warning,
         "scenes/probe.json: /objects/0/components/0/value: must be at least 0, got -2"},
        {"a count inside the records of a list",
         R"("components": [{"type": "MessageHub", "messageResponses": [
              {"conditions": [{"id": "a", "count": 2}, {"id": "b", "count": -1}]}]}])",
         BoundOutcome::Warning,
         "scenes/probe.json: /objects/0/components/0/messageResponses/0/conditions/1/count: must "
         "be at least 0, got -1"},
        {"a weapon that never fires: its period would be infinite",
         R"("components": [{"type": "WeaponBase", "FireRate": 0}])", BoundOutcome::Error,
         "scenes/probe.json: /objects/0/components/0/FireRate: must be above 0, got 0"},
        {"a heat limit no volley fits under",
         R"("components": [{"type": "WeaponBase", "maxHeat": -1}])", BoundOutcome::Error,
         "scenes/probe.json: /objects/0/components/0/maxHeat: must be above 0, got -1"},
        {"a burst cone wider than a turn, inside a barrel",
         R"("components": [{"type": "WeaponBase", "barrels": [{}, {"burstCone": 400}]}])",
         BoundOutcome::Error,
         "scenes/probe.json: /objects/0/components/0/barrels/1/burstCone: must be between 0 and "
         "360, got 400"},
        {"a projectile lifetime of zero in the weapon's setting",
         R"("components": [{"type": "WeaponBase",
              "weaponProjectileInitialSetting": {"LifeSpan": 0}}])",
         BoundOutcome::Error,
         "scenes/probe.json: /objects/0/components/0/weaponProjectileInitialSetting/LifeSpan: "
         "must be above 0, got 0"},
    };
    // Messages are part of the expectation, so rewording a bound in a component or moving a field
    // to another record means changing its row here as well.
    engine::test::ExpectBoundCases(cases);
}

} // namespace
} // namespace Vexa
