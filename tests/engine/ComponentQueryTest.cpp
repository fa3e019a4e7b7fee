// Finding components by type: reflected classes are matched by their type record chain, other
// classes through the class hierarchy; components on their way out are never found.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

class Sealed final : public Behaviour {
    ENGINE_OBJECT(Sealed)
};
class Open : public Behaviour {
    ENGINE_OBJECT(Open)
};
class OpenChild final : public Open {
    ENGINE_OBJECT(OpenChild)
};

} // namespace

ENGINE_REFLECT(Sealed, Behaviour, r) {}
ENGINE_REFLECT(Open, Behaviour, r) {}
ENGINE_REFLECT(OpenChild, Open, r) {}

namespace {

TEST(ComponentQuery, ExactAndHierarchyMatchesSkipComponentsBeingDestroyed) {
    test::TestWorld tw;
    GameObject* parent = tw->CreateGameObject("Parent");
    auto* child = parent->AddComponent<OpenChild>();
    auto* leaving = parent->AddComponent<Sealed>();
    auto* sealed = parent->AddComponent<Sealed>();
    tw->Destroy(leaving);
    GameObject* below = tw->CreateGameObject("Below");
    below->transform().SetParent(&parent->transform(), false);

    EXPECT_EQ(parent->GetComponent<Sealed>(), sealed);
    EXPECT_EQ(parent->GetComponent<Open>(), child);
    EXPECT_EQ(parent->GetComponent<OpenChild>(), child);
    EXPECT_EQ(parent->GetComponents<Sealed>(), std::vector<Sealed*>{sealed});
    EXPECT_EQ(below->GetComponent<Sealed>(), nullptr);
    EXPECT_EQ(below->GetComponentInParent<Sealed>(), sealed);
    EXPECT_EQ(parent->GetComponentInChildren<OpenChild>(), child);
}

} // namespace
} // namespace engine
