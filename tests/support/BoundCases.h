#pragma once

// Table-driven checks of the bounds fields declare (engine/data/FieldBound.h): each case builds
// a one-object scene from its JSON in a data folder with the game's project settings and says
// whether the load is refused, warned about, or quiet.

#include <span>
#include <string>

namespace engine::test {

enum class BoundOutcome { Accepted, Warning, Error };

struct BoundCase {
    const char* what;
    // The object, without its name: `"components": [...]` or `"template": ...`.
    const char* object;
    BoundOutcome outcome;
    // The whole error or warning line; empty for accepted values.
    const char* message = "";
    // A template the object may be an instance of: templates/probe.json.
    const char* probeTemplate = nullptr;
};

// The scene is scenes/probe.json; its object is /objects/0.
void ExpectBoundCases(std::span<const BoundCase> cases);

} // namespace engine::test
