// Finding components by type: reflected classes are matched by their type record chain, other
// classes through the class hierarchy; components on their way out are never found.

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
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

// Interfaces outside the reflection, found by a cast remembered per component class.
class IFirst {
public:
    virtual ~IFirst() = default;
    virtual int First() const = 0;
};
class ISecond {
public:
    virtual ~ISecond() = default;
    virtual int Second() const = 0;
};
// ISecond sits behind the other bases: its cast moves the pointer.
class BothFaces : public Behaviour, public IFirst, public ISecond {
    ENGINE_OBJECT(BothFaces)
public:
    int First() const override { return 1; }
    int Second() const override { return 2; }
};
class SecondOnly : public Behaviour, public ISecond {
    ENGINE_OBJECT(SecondOnly)
public:
    int Second() const override { return 20; }
};
// Not registered on its own: it shares BothFaces' type record but is another class.
class BothFacesPlus : public BothFaces {
public:
    long padding = 7;
};
// Shares Open's type record, but only it has ISecond.
class OpenWithSecond : public Open, public ISecond {
public:
    int Second() const override { return 3; }
};
// Many classes, so the remembered offsets outgrow their first table.
template <int N> class Numbered : public SecondOnly {
public:
    int Second() const override { return N; }
};

} // namespace

ENGINE_REFLECT(Sealed, Behaviour, r) {}
ENGINE_REFLECT(Open, Behaviour, r) {}
ENGINE_REFLECT(OpenChild, Open, r) {}
ENGINE_REFLECT(BothFaces, Behaviour, r) {}
ENGINE_REFLECT(SecondOnly, Behaviour, r) {}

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

// Each class is cast once and then answered from memory: the answers must stay those of
// dynamic_cast for every class, asked in any order and again.
TEST(ComponentQuery, InterfacesAreFoundOnEveryClassThatHasThemAtTheirOwnOffsets) {
    test::TestWorld tw;
    GameObject* o = tw->CreateGameObject("O");
    auto* plain = o->AddComponent<Sealed>();
    auto* both = o->AddComponent<BothFaces>();
    auto* second = o->AddComponent<SecondOnly>();
    BothFacesPlus plus;
    Open open;
    OpenWithSecond openWithSecond;
    std::vector<Component*> components{plain, both, second, &plus, &open, &openWithSecond};
    for (int round = 0; round < 3; ++round) {
        for (Component* c : components) {
            EXPECT_EQ(ComponentCast<IFirst>(c), dynamic_cast<IFirst*>(c));
            EXPECT_EQ(ComponentCast<ISecond>(c), dynamic_cast<ISecond*>(c));
        }
    }
    EXPECT_EQ(ComponentCast<ISecond>(&plus)->Second(), 2);
    EXPECT_EQ(ComponentCast<ISecond>(&openWithSecond)->Second(), 3);
    [&]<int... N>(std::integer_sequence<int, N...>) {
        std::tuple<Numbered<N>...> many;
        std::vector<Component*> each;
        std::apply([&](auto&... one) { (each.push_back(&one), ...); }, many);
        for (int round = 0; round < 2; ++round)
            for (Component* c : each)
                EXPECT_EQ(ComponentCast<ISecond>(c), dynamic_cast<ISecond*>(c));
        EXPECT_EQ(ComponentCast<ISecond>(each.back())->Second(), 39);
    }
    (std::make_integer_sequence<int, 40>{});
    EXPECT_EQ(o->GetComponent<ISecond>()->Second(), 2);
    EXPECT_EQ(o->GetComponents<ISecond>(), (std::vector<ISecond*>{both, second}));
    EXPECT_EQ(o->GetComponent<IFirst>(), static_cast<IFirst*>(both));
    tw->Destroy(both);
    EXPECT_EQ(o->GetComponent<ISecond>(), static_cast<ISecond*>(second));
}

} // namespace
} // namespace engine
