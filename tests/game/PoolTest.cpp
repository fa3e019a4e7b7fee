// Object pools: registration and merging, expansion, first-in-first-out reuse, the callback
// protocol, giving back, colliders of reused copies, clearing while copies are out,
// destroy-with-rescue, the empty-holder cleaner and trail clearing.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/pool/DummySoulCleaner.h"
#include "game/pool/IPoolAware.h"
#include "game/pool/IPoolableObject.h"
#include "game/pool/ObjectPool.h"
#include "game/pool/ObjectPoolManager.h"
#include "game/pool/PoolTrailRenderer.h"
#include "game/pool/VexaHelper.h"
#include "tests/support/Journal.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::test::Journal;
using engine::test::Lines;
using engine::test::TakeJournal;

// Records "<label>.<hook>(<state>)": whether the object is active and whether its pool holds it.
void Note(const engine::Component& component, const std::string& label, const char* hook) {
    // The object checked is the one the hooked component sits on, so a listener on a child reports
    // the child's state and not the root's.
    const GameObject& object = component.gameObject();
    std::string state = object.activeInHierarchy() ? "active" : "inactive";
    // Both null checks matter: an object may have no poolable component, and a poolable may have
    // no pool set yet. The ", queued" suffix lets the tests tell whether a hook ran before or
    // after the copy entered the free queue.
    if (const auto* poolable = object.GetComponent<IPoolableObject>())
        if (const ObjectPool* pool = poolable->GetPool();
            pool && pool->pooledObjects.Contains(object))
            state += ", queued";
    Journal().push_back(label + "." + hook + "(" + state + ")");
}

// The poolable root of the test templates, standing in for projectiles and pickups.
class PoolTestShot : public engine::Behaviour, public IPoolableObject, public IPoolAware {
    ENGINE_OBJECT(PoolTestShot)
public:
    // Counts Awake over all pools of a test. Detached templates add nothing and reuse does not
    // wake a copy again, so the number equals the copies made, e.g. 10 after one default
    // registration.
    static inline int awakes = 0;

    bool PoolingEnabled() const override { return poolingEnabled_; }
    void SetPoolingEnabled(bool enabled) override { poolingEnabled_ = enabled; }
    ObjectPool* GetPool() const override { return pool_.get(); }
    // The copy shares ownership of its pool. A pool dropped by its manager therefore stays alive
    // while a copy is out, which the clearing tests rely on when they give such a copy back.
    void SetPool(std::shared_ptr<ObjectPool> pool) override { pool_ = std::move(pool); }
    void OnPooled() override { Note(*this, "shot", "OnPooled"); }
    void OnUnpooled() override { Note(*this, "shot", "OnUnpooled"); }

private:
    void Awake() override { ++awakes; }
    void OnEnable() override { Note(*this, "shot", "OnEnable"); }
    void OnDisable() override { Note(*this, "shot", "OnDisable"); }

    bool poolingEnabled_ = true;
    std::shared_ptr<ObjectPool> pool_;
};
// The pool pointer and the pooling switch are not listed as reflected fields, unlike the
// listener's label below.
ENGINE_REFLECT(PoolTestShot, engine::Behaviour, r) {}

// Listens to the pool but is not poolable itself, so it can sit beside the poolable on the root or
// on a child without making that object poolable.
class PoolTestListener : public engine::Behaviour, public IPoolAware {
    ENGINE_OBJECT(PoolTestListener)
public:
    std::string label;

    void OnPooled() override { Note(*this, label, "OnPooled"); }
    void OnUnpooled() override { Note(*this, label, "OnUnpooled"); }
};
ENGINE_REFLECT(PoolTestListener, engine::Behaviour, r) {
    // Tests set the label on a template and read it back from the journal entries of the copies,
    // so it has to carry over when a copy is made.
    r.Field("label", &PoolTestListener::label);
}

// Clears the pools of `manager` when switched off, as a level change inside a hook would.
class PoolClearOnDisable : public engine::Behaviour {
    ENGINE_OBJECT(PoolClearOnDisable)
public:
    // Static, so one assignment arms the hook in all copies at once. It stays null except around
    // the call under test.
    static inline ObjectPoolManager* manager = nullptr;

private:
    // Copies are also switched off when they are first made, and this hook runs then too. The null
    // check keeps that from clearing the pools during registration.
    void OnDisable() override {
        if (manager)
            manager->Clear();
    }
};
ENGINE_REFLECT(PoolClearOnDisable, engine::Behaviour, r) {}

// Gives each test its own world, one manager in it and a detached "Shot" template. The template
// belongs to the test and not to the world, so a test can drop it while its pool lives on.
class Pool : public ::testing::Test {
protected:
    Pool() {
        // The counter and the journal are static and outlive a test, so what an earlier test left
        // in them must go before anything is made here.
        PoolTestShot::awakes = 0;
        Journal().clear();
        manager = tw->CreateGameObject("GameManager")->AddComponent<ObjectPoolManager>();
        shot = MakeTemplate("Shot");
    }

    // Root: shot (when poolable) and a listener; child "Glow": a listener that must never hear.
    std::unique_ptr<GameObject> MakeTemplate(const std::string& name, bool poolable = true) {
        // A detached object is not in the scene, so the components of a template do not wake and
        // the Awake counter starts at zero for the copies.
        auto root = tw->CreateDetached(name);
        if (poolable)
            root->AddComponent<PoolTestShot>();
        // Added after the poolable, and the journal checks depend on that component order: "shot"
        // entries come before "listener" entries.
        root->AddComponent<PoolTestListener>()->label = "listener";
        auto child = tw->CreateDetached("Glow");
        child->AddComponent<PoolTestListener>()->label = "child";
        // Attach takes over ownership of the child, so afterwards it can be reached only through
        // the root's children.
        tw->Attach(std::move(child), nullptr, &root->transform());
        return root;
    }

    // Returns the texts of exactly one level in logging order, counted from the start of the test
    // or from the last Clear of the log.
    Lines LogLines(LogLevel level) const {
        Lines out;
        for (const auto& entry : tw.log().Entries())
            if (entry.level == level)
                out.push_back(entry.text);
        return out;
    }

    // mutable: the captured log is read from const helpers.
    mutable engine::test::TestWorld tw;
    // Not owned: the world holds the object it sits on. After that object is destroyed, as in one
    // test below, this pointer must not be used.
    ObjectPoolManager* manager = nullptr;
    // Declared after the world so that it is destroyed first, while the world it came from still
    // exists.
    std::unique_ptr<GameObject> shot;
};

// --- Registration ------------------------------------------------------------------------------

TEST_F(Pool, OnlyATemplateWithAPoolableRootIsPooled) {
    auto plain = MakeTemplate("Plain", false);
    auto nested = MakeTemplate("Nested", false);
    // Puts the poolable on the child, which must not count: pooling looks at the root alone.
    nested->children()[0]->AddComponent<PoolTestShot>();
    // The cast gives the three list elements one type; a bare nullptr would stop the list type
    // from being deduced.
    for (GameObject* refused : {plain.get(), nested.get(), static_cast<GameObject*>(nullptr)}) {
        EXPECT_FALSE(manager->RegisterPool(refused, 10, 100, 10, true));
        // GetPool registers an unknown template on demand, so it has to refuse on its own as well
        // and leave no entry behind.
        EXPECT_EQ(manager->GetPool(refused), nullptr);
    }
    EXPECT_TRUE(manager->pools.empty());
    EXPECT_EQ(PoolTestShot::awakes, 0);
}

TEST_F(Pool, GetPoolRegistersOnceWithTheDefaultCounters) {
    const auto pool = manager->GetPool(shot.get());
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->initialAmmount, 10);
    EXPECT_EQ(pool->maxAmmount, 100);
    EXPECT_EQ(pool->increasedBy, 10);
    EXPECT_TRUE(pool->allowExpand);
    EXPECT_EQ(pool->pooledObjects.count(), 10);
    EXPECT_EQ(manager->GetPool(shot.get()), pool);
    // Checked after the second GetPool, so ten also shows that asking again made no further
    // copies.
    EXPECT_EQ(PoolTestShot::awakes, 10);
    // Every copy knows its pool, is inactive and sits at the scene root.
    for (std::size_t i = 0; i < 10; ++i) {
        GameObject* copy = pool->pooledObjects.At(i).get();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetComponent<IPoolableObject>()->GetPool(), pool.get());
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->parent(), nullptr);
    }
}

TEST_F(Pool, RegisteringAgainMergesTheCountersWithoutMakingCopies) {
    ASSERT_TRUE(manager->RegisterPool(shot.get(), 10, 100, 10, true));
    // Initial and maximum counts add up, 10 + 10 = 20 and 100 + 100 = 200, but the pool is not
    // filled again and still holds its first ten copies.
    ASSERT_TRUE(manager->RegisterPool(shot.get(), 10, 100, 10, true));
    const auto pool = manager->GetPool(shot.get());
    EXPECT_EQ(pool->initialAmmount, 20);
    EXPECT_EQ(pool->maxAmmount, 200);
    EXPECT_EQ(pool->pooledObjects.count(), 10);
    EXPECT_EQ(PoolTestShot::awakes, 10);

    // allowExpand is kept once set; increasedBy takes the larger value.
    auto coin = MakeTemplate("Coin");
    ASSERT_TRUE(manager->RegisterPool(coin.get(), 2, 5, 3, false));
    const auto coins = manager->GetPool(coin.get());
    EXPECT_FALSE(coins->allowExpand);
    // Zero counts leave the sums alone, so just the other two settings change: the increment
    // becomes max(3, 7) = 7 and expansion is switched on. The next call offers 4 and false, and
    // neither lowers them.
    ASSERT_TRUE(manager->RegisterPool(coin.get(), 0, 0, 7, true));
    ASSERT_TRUE(manager->RegisterPool(coin.get(), 0, 0, 4, false));
    EXPECT_TRUE(coins->allowExpand);
    EXPECT_EQ(coins->increasedBy, 7);
    EXPECT_EQ(coins->pooledObjects.count(), 2);
    EXPECT_EQ(manager->pools.size(), 2u);
}

TEST_F(Pool, PreAllocExpandsWhileTheCapacityIsBelowTheRequest) {
    struct Case {
        int request;
        int newCopies;
        int maxAmmount;
    };
    // Starting from 100 with steps of 10, a request for 100 is already covered. 101 needs one step
    // to 110, and 120 needs two, through 110 to 120. Each step adds ten copies to the ten made at
    // first.
    const Case cases[] = {{50, 0, 100}, {100, 0, 100}, {101, 10, 110}, {120, 20, 120}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // Each row needs an untouched pool, since PreAlloc raises the maximum for good.
        auto coin = MakeTemplate("Coin" + std::to_string(index++));
        const auto pool = manager->GetPool(coin.get());
        pool->PreAlloc(c.request);
        EXPECT_EQ(pool->pooledObjects.count(), 10 + c.newCopies);
        EXPECT_EQ(pool->maxAmmount, c.maxAmmount);
    }
}

// --- Taking -----------------------------------------------------------------------------------

TEST_F(Pool, AnEmptyPoolExpandsByItsIncrementOnlyWhenAllowed) {
    const auto pool = manager->GetPool(shot.get());
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(pool->GetObjectFromPool(), nullptr);
    EXPECT_EQ(PoolTestShot::awakes, 10);
    // The eleventh take finds the queue empty, so the pool makes ten more and hands out one. That
    // leaves 9 free, and the maximum rises from 100 to 110 although only ten copies existed.
    EXPECT_NE(pool->GetObjectFromPool(), nullptr);
    EXPECT_EQ(PoolTestShot::awakes, 20);
    EXPECT_EQ(pool->maxAmmount, 110);
    EXPECT_EQ(pool->pooledObjects.count(), 9);

    auto fixed = MakeTemplate("Fixed");
    // Two copies and no expansion: once both are out, the three ways of taking each return null
    // and make nothing, so the Awake count ends at 20 + 2 = 22.
    ASSERT_TRUE(manager->RegisterPool(fixed.get(), 2, 2, 10, false));
    const auto fixedPool = manager->GetPool(fixed.get());
    EXPECT_NE(fixedPool->GetObjectFromPool(), nullptr);
    EXPECT_NE(fixedPool->GetObjectFromPool(), nullptr);
    EXPECT_EQ(fixedPool->GetObjectFromPool(), nullptr);
    EXPECT_EQ(fixedPool->GetObjectFromPool({1, 1, 0}, nullptr), nullptr);
    EXPECT_EQ(fixedPool->GetObjectFromPoolDefered(), nullptr);
    EXPECT_EQ(PoolTestShot::awakes, 22);
    EXPECT_EQ(fixedPool->maxAmmount, 2);
}

TEST_F(Pool, AnIncrementBelowOneCountsAsOne) {
    // Starts with no copies and an increment of 0, so the first take can succeed only if the
    // expansion makes at least one.
    ASSERT_TRUE(manager->RegisterPool(shot.get(), 0, 0, 0, true));
    const auto pool = manager->GetPool(shot.get());
    EXPECT_NE(pool->GetObjectFromPool(), nullptr);
    EXPECT_EQ(pool->maxAmmount, 1);
    pool->PreAlloc(3); // would never end if an expansion added nothing
    EXPECT_EQ(pool->maxAmmount, 3);
    // The first copy is still out. PreAlloc went from 1 to 2 to 3, one copy at a time, and those
    // two are the free ones.
    EXPECT_EQ(pool->pooledObjects.count(), 2);
}

TEST_F(Pool, FreeCopiesAreReusedOldestFirst) {
    ASSERT_TRUE(manager->RegisterPool(shot.get(), 3, 3, 10, false));
    const auto pool = manager->GetPool(shot.get());
    GameObject* a = pool->GetObjectFromPool();
    GameObject* b = pool->GetObjectFromPool();
    GameObject* c = pool->GetObjectFromPool();
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a != b && b != c && a != c);
    // Given back in another order than taken, so the takes below show that the time of return
    // decides and not the age of the copy.
    pool->ReturnObjectToPool(b);
    pool->ReturnObjectToPool(c);
    pool->ReturnObjectToPool(a);
    EXPECT_EQ(pool->GetObjectFromPool(), b);
    EXPECT_EQ(pool->GetObjectFromPool(), c);
    EXPECT_EQ(pool->GetObjectFromPool(), a);
    EXPECT_EQ(PoolTestShot::awakes, 3);
}

TEST_F(Pool, TheOrderSurvivesGrowingWhileTheQueueWrapsAround) {
    ASSERT_TRUE(manager->RegisterPool(shot.get(), 4, 4, 10, true));
    const auto pool = manager->GetPool(shot.get());
    std::vector<GameObject*> copies;
    // Index 0 is the front of the queue, so this records the order in which the copies will be
    // taken.
    for (std::size_t i = 0; i < 4; ++i)
        copies.push_back(pool->pooledObjects.At(i).get());
    // Taking the front copy and giving it back moves it to the end. Doing so twice turns a, b, c,
    // d into c, d, a, b, with the queue's start no longer at its first slot.
    pool->ReturnObjectToPool(pool->GetObjectFromPool());
    pool->ReturnObjectToPool(pool->GetObjectFromPool());
    pool->PreAlloc(5); // ten more copies behind the four queued as c, d, a, b
    EXPECT_EQ(pool->pooledObjects.count(), 14);
    // These are indices into the first order: c, d, a, b. Growing must carry the entries over in
    // queue order, or the new copies or a and b would come out too early.
    for (std::size_t i : {2u, 3u, 0u, 1u})
        EXPECT_EQ(pool->GetObjectFromPool(), copies[i]);
    EXPECT_EQ(PoolTestShot::awakes, 14);
}

TEST_F(Pool, ADestroyedFreeCopyIsDroppedWithAnError) {
    struct Case {
        const char* name;
        bool immediate;
        bool keepTemplate;
        const char* error;
    };
    const Case cases[] = {
        {"destroyed", true, true, "object from pool is null reference , Pool: Coin"},
        // Still pending destruction: it would vanish at the end of the frame in the taker's hands.
        {"pending", false, true, "object from pool is null reference , Pool: Coin"},
        {"template gone too", true, false, "object from pool is null reference"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Errors of the previous case would otherwise be counted in this one.
        tw.log().Clear();
        auto coin = MakeTemplate("Coin");
        const auto pool = manager->GetPool(coin.get());
        GameObject* front = pool->pooledObjects.At(0).get();
        if (c.immediate)
            tw->DestroyImmediate(front);
        else
            tw->Destroy(front);
        // Without its template the pool has no name to report, so the message ends before the ",
        // Pool:" part.
        if (!c.keepTemplate)
            coin.reset();

        // The take fails instead of moving on to the next copy, but the dead entry is used up: ten
        // become nine, and the following take succeeds. The rotation is the identity, as glm puts
        // w first.
        EXPECT_EQ(pool->GetObjectFromPool({1, 2, 0}, {1, 0, 0, 0}), nullptr);
        EXPECT_EQ(LogLines(LogLevel::Error), Lines{c.error});
        EXPECT_EQ(pool->pooledObjects.count(), 9);
        EXPECT_NE(pool->GetObjectFromPool(), nullptr);
        // Removes this case's pool before the next template, again called "Coin", is registered.
        manager->Clear();
    }
}

TEST_F(Pool, APoolWithoutATemplateMakesNothing) {
    const auto pool = ObjectPool::Create(nullptr, 2, 2, 3, true);
    // Each copy that cannot be made logs one line, so an initial count of 2 gives two.
    pool->InitialPool();
    EXPECT_EQ(LogLines(LogLevel::Info), Lines(2, "no object to pool"));
    // The empty queue sets off an expansion by 3, which logs three more lines for a total of five.
    // The queue is still empty after that, so the take returns null without an error.
    EXPECT_EQ(pool->GetObjectFromPool(), nullptr);
    EXPECT_EQ(LogLines(LogLevel::Info), Lines(5, "no object to pool"));
    EXPECT_TRUE(LogLines(LogLevel::Error).empty());
}

// --- The callbacks ------------------------------------------------------------------------------

TEST_F(Pool, ATakeActivatesAndPlacesBeforeOnUnpooledAndAReturnQueuesBeforeOnPooled) {
    const auto pool = manager->GetPool(shot.get());
    // Made once: enabled by the copy, then put to sleep.
    EXPECT_EQ(TakeJournal().size(), 20u);

    glm::vec3 seen{};
    // The callback runs once the copy is active and placed but before the OnUnpooled hooks, so a
    // caller can set up what those hooks will read.
    GameObject* obj = pool->GetObjectFromPool({1, 2, 0}, [&](GameObject& copy) {
        Journal().push_back("preProcess");
        seen = copy.transform().position();
    });
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(seen, glm::vec3(1, 2, 0));
    // Root components only, in component order; the child's listener never hears.
    EXPECT_EQ(TakeJournal(), (Lines{"shot.OnEnable(active)", "preProcess",
                                    "shot.OnUnpooled(active)", "listener.OnUnpooled(active)"}));

    // OnDisable reports no ", queued" because the copy is switched off first and queued
    // afterwards. By the time of OnPooled it is in the queue.
    pool->ReturnObjectToPool(obj);
    EXPECT_EQ(TakeJournal(), (Lines{"shot.OnDisable(inactive)", "shot.OnPooled(inactive, queued)",
                                    "listener.OnPooled(inactive, queued)"}));

    obj = pool->GetObjectFromPool({3, 4, 0}, engine::Transform::EulerZ(90));
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->transform().position(), glm::vec3(3, 4, 0));
    // The angle is read back from a rotation, so it is compared with a tolerance.
    EXPECT_NEAR(obj->transform().eulerZ(), 90.0f, 1e-4f);
    EXPECT_EQ(TakeJournal(), (Lines{"shot.OnEnable(active)", "shot.OnUnpooled(active)",
                                    "listener.OnUnpooled(active)"}));
    EXPECT_EQ(PoolTestShot::awakes, 10);
}

// The pool remembers which root components listen; the list follows the root's components as
// they are added, marked for destruction and removed.
TEST_F(Pool, ListenersFollowTheRootsComponentsAsTheyComeAndGo) {
    const auto pool = manager->GetPool(shot.get());
    GameObject* obj = pool->GetObjectFromPool();
    ASSERT_NE(obj, nullptr);
    // Added to a copy already in use, so a listener list taken from the template or fixed at
    // creation would miss it.
    obj->AddComponent<PoolTestListener>()->label = "added";
    TakeJournal();
    pool->ReturnObjectToPool(obj);
    EXPECT_EQ(TakeJournal(),
              (Lines{"shot.OnDisable(inactive)", "shot.OnPooled(inactive, queued)",
                     "listener.OnPooled(inactive, queued)", "added.OnPooled(inactive, queued)"}));

    // The copy with the extra listener was given back last and waits behind nine others, so nine
    // takes are needed before it comes out again.
    for (int i = 0; i < 9; ++i)
        pool->GetObjectFromPool(); // the others, oldest first
    obj = pool->GetObjectFromPool();
    ASSERT_NE(obj->GetComponents<PoolTestListener>().size(), 1u) << "the copy with the extra one";
    std::vector<PoolTestListener*> listeners = obj->GetComponents<PoolTestListener>();
    // The two ways of removal are tried together: the first listener is still on the object when
    // the copy goes back, the second is gone, and neither may be called.
    tw->Destroy(listeners[0]);          // marked now, removed at the frame's end
    tw->DestroyImmediate(listeners[1]); // removed now
    TakeJournal();
    pool->ReturnObjectToPool(obj);
    EXPECT_EQ(TakeJournal(),
              (Lines{"shot.OnDisable(inactive)", "shot.OnPooled(inactive, queued)"}));
}

TEST_F(Pool, ADeferredTakeWaitsForTheCallerToComplete) {
    const auto pool = manager->GetPool(shot.get());
    TakeJournal();
    // This take activates the copy but holds back the OnUnpooled hooks until ObjectJustOutofPool
    // is called.
    GameObject* obj = pool->GetObjectFromPoolDefered();
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->activeInHierarchy());
    EXPECT_EQ(TakeJournal(), Lines{"shot.OnEnable(active)"});

    obj->transform().SetPosition({5, 6, 0});
    // The copy itself leads to its pool, so the code that completes the take need not have kept
    // the pool it took from.
    ObjectPool* owner = obj->GetComponent<IPoolableObject>()->GetPool();
    ASSERT_EQ(owner, pool.get());
    owner->ObjectJustOutofPool(obj);
    EXPECT_EQ(TakeJournal(), (Lines{"shot.OnUnpooled(active)", "listener.OnUnpooled(active)"}));
}

TEST_F(Pool, GivingBackTwiceOrGivingBackNothingChangesNothing) {
    const auto pool = manager->GetPool(shot.get());
    GameObject* obj = pool->GetObjectFromPool();
    pool->ReturnObjectToPool(obj);
    TakeJournal();
    // The second return is refused before any hook runs: it logs an error, and the copy is not
    // queued twice, which would hand it to two takers.
    pool->ReturnObjectToPool(obj);
    EXPECT_EQ(LogLines(LogLevel::Error), Lines{"object already pooled"});
    EXPECT_EQ(pool->pooledObjects.count(), 10);
    EXPECT_TRUE(TakeJournal().empty());

    try {
        // Null is reported by an exception and not by the log. The queue must be unchanged
        // afterwards.
        pool->ReturnObjectToPool(nullptr);
        ADD_FAILURE() << "no error raised";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "object is null");
    }
    EXPECT_EQ(pool->pooledObjects.count(), 10);
}

// A copy given back to a pool that did not make it is known to both; each pool must still find
// its own record of it, not the one at the place the other pool's record has.
TEST_F(Pool, ACopyGivenBackToAnotherPoolKeepsBothPoolsRecordsApart) {
    const auto pool = manager->GetPool(shot.get());
    auto coin = MakeTemplate("Coin");
    // Created directly and not through the manager, with no copies of its own, so whatever it
    // holds was given to it.
    const auto other = ObjectPool::Create(coin.get(), 0, 0, 1, true);
    GameObject* first = pool->GetObjectFromPool();
    GameObject* second = pool->GetObjectFromPool();
    // A pool takes in a copy it did not make, and being queued there does not stop the first pool
    // from queuing it too. The first pool ends with 8 + 2 = 10 free copies and the other with 1.
    other->ReturnObjectToPool(second);
    pool->ReturnObjectToPool(second);
    pool->ReturnObjectToPool(first);
    EXPECT_TRUE(LogLines(LogLevel::Error).empty());
    EXPECT_EQ(pool->pooledObjects.count(), 10);
    EXPECT_EQ(other->pooledObjects.count(), 1);
    // Now both pools hold the copy, and each must recognise it from its own record, which gives
    // one error per pool.
    pool->ReturnObjectToPool(second);
    other->ReturnObjectToPool(second);
    EXPECT_EQ(LogLines(LogLevel::Error), (Lines{"object already pooled", "object already pooled"}));
}

// Colliders join the physics world again on every take: each must hang on its own copy's body
// (the nearest one at or above it), never on another copy's or on none.
TEST_F(Pool, EveryTakeHangsACopysCollidersOnItsOwnBody) {
    engine::Physics2D::Install(tw.world());
    std::unique_ptr<GameObject> ship = MakeTemplate("Ship");
    ship->AddComponent<engine::Rigidbody2D>();
    ship->AddComponent<engine::CircleCollider2D>();
    auto hull = tw->CreateDetached("Hull");
    // This collider has no body on its own object and has to find the one on the root above it.
    // The collider on the root finds its body beside it.
    hull->AddComponent<engine::CircleCollider2D>();
    tw->Attach(std::move(hull), nullptr, &ship->transform());
    const auto pool = manager->GetPool(ship.get());

    std::vector<GameObject*> out;
    std::vector<engine::CircleCollider2D*> colliders;
    // Four takes in each of three rounds are 12, more than the ten copies, so the last round
    // brings back the first two copies after they have been free.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i)
            out.push_back(pool->GetObjectFromPool());
        tw.Step();
        for (GameObject* copy : out) {
            const auto* body = copy->GetComponent<engine::Rigidbody2D>();
            colliders.clear();
            copy->GetComponentsInChildren(colliders);
            ASSERT_EQ(colliders.size(), 2u);
            for (const engine::CircleCollider2D* collider : colliders)
                EXPECT_EQ(collider->attachedRigidbody(), body)
                    << "round " << round << ", " << collider->gameObject().name();
        }
        for (GameObject* copy : out)
            pool->ReturnObjectToPool(copy);
        out.clear();
    }
}

// Free copies stay known to the physics and the renderers for their next take (that is what makes
// a take cheap), so this checks they are as good as gone while free.
TEST_F(Pool, AFreeCopyMeetsFindsAndDrawsNothingAndATakenOneIsWhereItIsPlaced) {
    engine::Physics2D& physics = engine::Physics2D::Install(tw.world());
    shot->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
    shot->AddComponent<engine::SpriteRenderer>();
    GameObject* target = tw->CreateGameObject("Target");
    target->AddComponent<engine::CircleCollider2D>();
    const auto pool = manager->GetPool(shot.get());
    const engine::RenderRegistry& registry = engine::RenderRegistry::For(tw.world());
    // What a camera would draw: the registry keeps free copies, passed over as not live.
    const auto drawn = [&] {
        return std::count_if(registry.renderers().begin(), registry.renderers().end(),
                             [](const engine::Renderer* r) { return r->isLive(); });
    };
    std::vector<engine::Collider2D*> found;
    // The circle covers both places used below, x = 0 and x = 3, so a free copy still taking part
    // would raise the count above the one target. The target has no renderer, hence nothing drawn.
    const auto expectOnlyTarget = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(physics.OverlapCircleAll({0, 0}, 5, engine::Physics2D::kAllLayers, found), 1);
        EXPECT_EQ(physics.contactCount(), 0u);
        EXPECT_EQ(drawn(), 0);
    };
    // Contacts are looked at after a step, since overlapping free copies could have made some by
    // then.
    tw.Step();
    expectOnlyTarget("ten free copies on the target");

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        GameObject* far = pool->GetObjectFromPool({3, 0, 0}, glm::quat(1, 0, 0, 0));
        EXPECT_EQ(physics.OverlapPoint({3, 0}), far->GetComponent<engine::Collider2D>())
            << "found where it was placed, before any step";
        // Close enough to the target at the origin to touch it, while the other copy at x = 3 is
        // clear of both.
        GameObject* near = pool->GetObjectFromPool({0.2f, 0, 0}, glm::quat(1, 0, 0, 0));
        EXPECT_EQ(drawn(), 2);
        tw.Step();
        EXPECT_EQ(physics.contactCount(), 1u) << "only the copy on the target meets it";
        pool->ReturnObjectToPool(far);
        pool->ReturnObjectToPool(near);
        // Checked before the next step: giving back must end the contact and hide the copies from
        // queries at once.
        expectOnlyTarget("both given back");
        EXPECT_EQ(physics.OverlapPoint({3, 0}), nullptr);
        tw.Step();
        expectOnlyTarget("a step later");
    }
}

// --- Clearing -----------------------------------------------------------------------------------

TEST_F(Pool, ClearWhileCopiesAreOutDestroysThemWhenGivenBack) {
    auto pool = manager->GetPool(shot.get());
    GameObject* out = pool->GetObjectFromPool();
    // These references turn false once their object is destroyed, so they can be tested where a
    // plain pointer could not.
    const engine::Ref<GameObject> outRef = out;
    const engine::Ref<GameObject> freeCopy = pool->pooledObjects.At(0);

    // Clearing destroys the free copies and retires the pool, but leaves the copy that is out
    // alone. The local pointer keeps the pool available for the checks.
    manager->Clear();
    EXPECT_TRUE(manager->pools.empty());
    EXPECT_TRUE(pool->isCleared());
    EXPECT_EQ(pool->pooledObjects.count(), 0);
    EXPECT_EQ(pool->GetObjectFromPool(), nullptr); // a retired pool makes no more copies
    EXPECT_EQ(PoolTestShot::awakes, 10);
    tw.Frame();
    EXPECT_FALSE(freeCopy);
    ASSERT_TRUE(outRef);

    // The copy out in play still owns its retired pool (ASan would catch a freed one).
    pool.reset();
    out->GetComponent<IPoolableObject>()->GetPool()->ReturnObjectToPool(out);
    tw.Frame();
    EXPECT_FALSE(outRef);
    EXPECT_TRUE(LogLines(LogLevel::Error).empty());

    // The next level starts with a fresh pool.
    const auto fresh = manager->GetPool(shot.get());
    EXPECT_FALSE(fresh->isCleared());
    EXPECT_EQ(fresh->pooledObjects.count(), 10);
}

TEST_F(Pool, ACopyWhoseHooksClearItsPoolWhileGivenBackIsDestroyed) {
    shot->AddComponent<PoolClearOnDisable>();
    const auto pool = manager->GetPool(shot.get());
    GameObject* out = pool->GetObjectFromPool();
    const engine::Ref<GameObject> outRef = out;
    // Armed after the pool is filled and the copy taken, so the clear happens inside the return,
    // between switching the copy off and queuing it. The pool has to check again at that point
    // whether it was cleared.
    PoolClearOnDisable::manager = manager;
    pool->ReturnObjectToPool(out);
    PoolClearOnDisable::manager = nullptr;
    EXPECT_TRUE(pool->isCleared());
    EXPECT_EQ(pool->pooledObjects.count(), 0) << "not queued in a pool nothing takes from";
    tw.Frame();
    EXPECT_FALSE(outRef);
}

TEST_F(Pool, RemovingTheManagerRetiresItsPools) {
    GameObject* out = manager->GetPool(shot.get())->GetObjectFromPool();
    const engine::Ref<GameObject> outRef = out;
    // Destroying the manager must retire its pools as Clear does. Otherwise copies still out would
    // be queued in a pool that no manager knows.
    tw->DestroyImmediate(&manager->gameObject());
    ObjectPool* pool = out->GetComponent<IPoolableObject>()->GetPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->isCleared());
    pool->ReturnObjectToPool(out);
    tw.Frame();
    EXPECT_FALSE(outRef);
}

// --- Destroy with rescue ------------------------------------------------------------------------

TEST_F(Pool, DestroyWithRescueGivesAttachedActiveCopiesBack) {
    const auto pool = manager->GetPool(shot.get());
    GameObject* enemy = tw->CreateGameObject("Enemy");
    GameObject* hull = tw->CreateGameObject("Hull");
    hull->transform().SetParent(&enemy->transform());
    // Moved away from the origin so that a rescued copy that lost its world position on being
    // detached would show up below.
    enemy->transform().SetPosition({2, 3, 0});

    GameObject* stuck = pool->GetObjectFromPool({2, 3, 0}, nullptr);
    GameObject* deep = pool->GetObjectFromPool({2, 4, 0}, nullptr);
    GameObject* sleeping = pool->GetObjectFromPool();
    // Made without a pool, so its GetPool is null and the rescue has nowhere to send it.
    GameObject* stray = tw->Instantiate(*shot); // poolable, but no pool made it
    stray->SetName("Stray");
    stuck->transform().SetParent(&enemy->transform());
    deep->transform().SetParent(&hull->transform());
    sleeping->transform().SetParent(&enemy->transform());
    sleeping->SetActive(false); // not active: goes down with the enemy
    stray->transform().SetParent(&enemy->transform());
    const engine::Ref<GameObject> enemyRef = enemy, sleepingRef = sleeping, strayRef = stray;
    // The setup may have logged, and the checks below compare the whole log.
    tw.log().Clear();

    VexaHelper::Destroy(enemy);
    // Children first come through the hull, then the enemy's own in order.
    EXPECT_EQ(LogLines(LogLevel::Info), (Lines{"detatch object Shot(Clone) and return to pool",
                                               "detatch object Shot(Clone) and return to pool",
                                               "detatch object Stray and return to pool"}));
    EXPECT_EQ(LogLines(LogLevel::Error), Lines{"object: Stray lost its pool"});
    // Read before the frame ends, while the enemy is only marked for destruction and its scene can
    // still be asked for.
    for (GameObject* rescued : {stuck, deep}) {
        EXPECT_TRUE(pool->pooledObjects.Contains(*rescued));
        EXPECT_FALSE(rescued->activeSelf());
        EXPECT_EQ(rescued->parent(), nullptr);
        EXPECT_EQ(rescued->scene(), enemy->scene());
    }
    EXPECT_EQ(deep->transform().position(), glm::vec3(2, 4, 0));
    // With no pool to go to, the stray is still detached, so it stays active in the scene and
    // outlives the enemy.
    EXPECT_EQ(stray->parent(), nullptr);
    EXPECT_TRUE(stray->activeInHierarchy());

    tw.Frame();
    EXPECT_FALSE(enemyRef);
    EXPECT_FALSE(sleepingRef);
    EXPECT_TRUE(strayRef);
    // Three of ten were taken and two came back, 7 + 2 = 9. The sleeping copy was destroyed with
    // the enemy and is not replaced.
    EXPECT_EQ(pool->pooledObjects.count(), 9);

    // A pooled object destroyed this way is not given back itself.
    GameObject* own = pool->GetObjectFromPool();
    const engine::Ref<GameObject> ownRef = own;
    // The rescue covers what hangs below the object, not the object itself. The pointer is still
    // good for the next check because destruction waits for the end of the frame.
    VexaHelper::Destroy(own);
    EXPECT_FALSE(pool->pooledObjects.Contains(*own));
    tw.Frame();
    EXPECT_FALSE(ownRef);
}

// --- The empty-holder cleaner -------------------------------------------------------------------

TEST_F(Pool, TheCleanerRemovesEmptyHoldersAtMostAHundredAFrame) {
    std::vector<engine::Ref<GameObject>> empties;
    for (int i = 0; i < 251; ++i) {
        GameObject* holder = tw->CreateGameObject("Holder");
        holder->SetTag("DummySoul");
        empties.emplace_back(holder);
    }
    // Carries the tag but has a child, so it must be passed over until that child is gone.
    GameObject* busy = tw->CreateGameObject("Busy");
    busy->SetTag("DummySoul");
    GameObject* child = tw->CreateGameObject("Shot");
    child->transform().SetParent(&busy->transform());
    const engine::Ref<GameObject> busyRef = busy;
    const engine::Ref<GameObject> untagged = tw->CreateGameObject("Untagged");
    tw->CreateGameObject("Cleaner")->AddComponent<DummySoulCleaner>();

    // Counts the references whose holder has been destroyed.
    const auto removed = [&] {
        int n = 0;
        for (const auto& e : empties)
            n += e ? 0 : 1;
        return n;
    };
    // The running total of holders gone: one in the first frame, then a hundred, a hundred, and
    // the last fifty.
    const int expected[] = {1, 101, 201, 251};
    for (int frame = 0; frame < 4; ++frame) {
        tw.Frame(0.5);
        EXPECT_EQ(removed(), expected[frame]) << "after frame " << frame + 1;
    }
    EXPECT_TRUE(busyRef);
    EXPECT_TRUE(untagged);
    // One line for the whole pass, although it was spread over several frames.
    EXPECT_EQ(LogLines(LogLevel::Info), Lines{"Clean"});

    // Emptied, it goes with the next pass, five seconds of real time later even while paused.
    tw->DestroyImmediate(child);
    // Stops scaled time, so a timer driven by it would never reach the next pass.
    tw->time().timeScale = 0;
    // Eight frames of half a second are 4 seconds, too early for the next pass. Three more bring
    // it to 5.5, past the five-second wait.
    tw.Frames(8, 0.5);
    EXPECT_TRUE(busyRef);
    tw.Frames(3, 0.5);
    EXPECT_FALSE(busyRef);
    EXPECT_EQ(LogLines(LogLevel::Info), (Lines{"Clean", "Clean"}));
}

// --- Trails -----------------------------------------------------------------------------------

TEST_F(Pool, PooledTrailsAreClearedOnBothCallbacks) {
    auto comet = MakeTemplate("Comet");
    std::vector<engine::TrailRenderer*> trails;
    for (GameObject* part : {comet.get(), comet->children()[0].get()}) {
        auto* trail = part->AddComponent<engine::TrailRenderer>();
        // Points last 100 seconds and are laid down after very short moves, so a count of zero
        // below must come from clearing and not from ageing.
        trail->time = 100;
        trail->minVertexDistance = 0.01f;
    }
    // Sits on the root alone, so it has to reach the trail of the child as well.
    comet->AddComponent<PoolTrailRenderer>();
    ASSERT_TRUE(manager->RegisterPool(comet.get(), 1, 1, 1, false));
    const auto pool = manager->GetPool(comet.get());

    // The deferred form leaves OnUnpooled for later, which gives the trails time to grow before
    // that hook has to clear them.
    GameObject* obj = pool->GetObjectFromPoolDefered();
    ASSERT_NE(obj, nullptr);
    obj->GetComponentsInChildren(trails);
    ASSERT_EQ(trails.size(), 2u);
    const auto flyAndCount = [&] {
        for (int i = 0; i < 3; ++i) {
            obj->transform().Translate({0, 1, 0});
            tw.Frame();
        }
        return trails[0]->positionCount() + trails[1]->positionCount();
    };
    // Makes sure there is something to clear, as an empty trail would pass the next check for
    // nothing.
    ASSERT_GT(flyAndCount(), 0);
    pool->ObjectJustOutofPool(obj);
    EXPECT_EQ(trails[0]->positionCount() + trails[1]->positionCount(), 0);

    ASSERT_GT(flyAndCount(), 0);
    // The copy goes back to the queue and is not destroyed, so the trail pointers collected above
    // can still be read.
    pool->ReturnObjectToPool(obj);
    EXPECT_EQ(trails[0]->positionCount() + trails[1]->positionCount(), 0);
}

} // namespace
} // namespace Vexa
