// Values that cannot be right, read from data into engine components: refused where the code
// cannot work with them, warned about where it goes on, with the file and the JSON pointer of the
// value in both; the values at the bound itself load quietly.

#include <gtest/gtest.h>

#include "tests/support/BoundCases.h"

namespace engine::test {
namespace {

// Start of the expected message for a component written directly in the scene: the file, then the
// JSON pointer to the first component of the first object. Cases whose bad value sits in an
// override or a template cannot use it and spell out their whole text.
constexpr const char* kAt = "scenes/probe.json: /objects/0/components/0/";

// Takes the rest of the pointer, the rule and the value found, as in "drag: must be at least 0,
// got -1". It returns an owning string, so the caller has to keep the result for as long as a
// pointer into it is used.
std::string Line(const char* rest) {
    return std::string(kAt) + rest;
}

TEST(FieldBound, EngineComponentsReportImpossibleValuesWithTheirFileAndPointer) {
    // The messages are named locals because the cases below hold only their c_str() pointers;
    // calling Line inside the table would leave those pointers dangling once each row's full
    // expression ended.
    const std::string negativeDrag = Line("drag: must be at least 0, got -1");
    const std::string flatCamera = Line("orthographicSize: must be above 0, got 0");
    const std::string flatSprite = Line("sprite/pixelsPerUnit: must be above 0, got 0");
    // The value must be reported as the data wrote it: -0.35, without the extra digits that
    // widening a float to double would show.
    const std::string negativeRadius = Line("radius: must be at least 0, got -0.35");
    // Pointer parts that are numbers count from zero, so size/1 is the -2 in [1, -2]; in the same
    // way bursts/1/count is the count of the second burst.
    const std::string flatBox = Line("size/1: must be at least 0, got -2");
    const std::string deadParticles = Line("startLifetime/0: must be above 0, got 0");
    const std::string negativeBurst = Line("bursts/1/count: must be at least 0, got -3");
    const std::string overfilled = Line("fillAmount: must be between 0 and 1, got 1.5");
    const std::string noReference = Line("referenceResolution/0: must be above 0, got 0");
    // Each row gives a description, the JSON of the object, the outcome and, for a refusal or
    // warning, the expected text. The last two rows add a template as well: a bad override is
    // reported at its place in the scene, a bad value inside the template at its place in
    // templates/probe.json. Accepted rows sit on or close to a bound, so a check that is too
    // strict, such as refusing radius 0, fails as well.
    const BoundCase cases[] = {
        {"negative drag: the physics would divide by zero",
         R"("components": [{"type": "Rigidbody2D", "drag": -1}])", BoundOutcome::Error,
         negativeDrag.c_str()},
        {"no drag", R"("components": [{"type": "Rigidbody2D", "drag": 0, "angularDrag": 0}])",
         BoundOutcome::Accepted},
        {"camera of size 0: viewport points divide by it",
         R"("components": [{"type": "Camera", "orthographicSize": 0}])", BoundOutcome::Error,
         flatCamera.c_str()},
        {"small camera", R"("components": [{"type": "Camera", "orthographicSize": 0.01}])",
         BoundOutcome::Accepted},
        {"a sprite of 0 pixels per unit: its size in units divides by it",
         R"("components": [{"type": "SpriteRenderer",
                            "sprite": {"path": "sprites/none.svg", "pixelsPerUnit": 0}}])",
         BoundOutcome::Error, flatSprite.c_str()},
        {"negative radius, written as a float",
         R"("components": [{"type": "CircleCollider2D", "radius": -0.35}])", BoundOutcome::Warning,
         negativeRadius.c_str()},
        {"radius 0", R"("components": [{"type": "CircleCollider2D", "radius": 0}])",
         BoundOutcome::Accepted},
        {"a vector's component", R"("components": [{"type": "BoxCollider2D", "size": [1, -2]}])",
         BoundOutcome::Warning, flatBox.c_str()},
        {"the low end of a range",
         R"("components": [{"type": "ParticleSystem", "startLifetime": [0, 2]}])",
         BoundOutcome::Warning, deadParticles.c_str()},
        {"a field of a record in a list",
         R"("components": [{"type": "ParticleSystem", "bursts": [{"count": 2}, {"count": -3}]}])",
         BoundOutcome::Warning, negativeBurst.c_str()},
        {"a fraction above 1", R"("components": [{"type": "Image", "fillAmount": 1.5}])",
         BoundOutcome::Warning, overfilled.c_str()},
        {"a fraction at 1", R"("components": [{"type": "Image", "fillAmount": 1}])",
         BoundOutcome::Accepted},
        {"a reference resolution of 0 width",
         R"("components": [{"type": "CanvasScaler", "referenceResolution": [0, 1920]}])",
         BoundOutcome::Warning, noReference.c_str()},
        {"an override of a template instance, reported where it is written",
         R"("template": "probe", "overrides": {".": {"CircleCollider2D": {"radius": -1}}})",
         BoundOutcome::Warning,
         "scenes/probe.json: /objects/0/overrides/./CircleCollider2D/radius: must be at least 0, "
         "got -1",
         R"({"components": [{"type": "CircleCollider2D", "radius": 0.5}]})"},
        {"a bad value in the template itself", R"("template": "probe")", BoundOutcome::Error,
         "templates/probe.json: /components/0/orthographicSize: must be above 0, got -5",
         R"({"components": [{"type": "Camera", "orthographicSize": -5}]})"},
    };
    ExpectBoundCases(cases);
}

} // namespace
} // namespace engine::test
