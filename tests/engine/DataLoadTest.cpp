// Loading scenes, templates, assets and project files: every codec, references, instances with
// overrides, and the errors bad data gives (file and JSON pointer).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <unistd.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/DataError.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/DataAsset.h"
#include "engine/data/DataStore.h"
#include "engine/data/Reflect.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

using ::testing::HasSubstr;

// Writes small JSON projects into a temporary folder, loads them through a DataStore and compares
// the resulting objects, or the text of the error, with what is expected. The reflected types
// below are the targets the JSON fills. The DataLoad fixture writes the project files, and a test
// adds scenes, templates or assets before it makes a store, loads the project and builds a scene.
// Hooks and checks on those types add lines to two static journals, which show the order of events
// and the values seen at that moment. The journals outlive a single test, so they have to be
// emptied before their contents are compared.
std::vector<std::string>& AwakeJournal() {
    static std::vector<std::string> journal;
    return journal;
}

// The order gives the numbers used in the data: Idle is 0, Chase 1 and Flee 2, so a JSON value of
// 2 must read as Flee. Names match without regard to case, as "chase" and "FLEE" in the codec test
// show. The error for an unknown name lists the names in this order too, so reordering them
// changes an expected message.
enum class DataTestMode { Idle, Chase, Flee };
ENGINE_ENUM_NAMES(DataTestMode, Idle, Chase, Flee);

// The component most tests put on an object. Its speed tells a template's value, an override and
// the default of 1 apart, and its target is a reference that can only be set once the object it
// names exists.
class DataTestMover : public Behaviour {
    ENGINE_OBJECT(DataTestMover)
public:
    float speed = 1;
    Ref<GameObject> target;
    // Shows which field values the first hook sees.
    void Awake() override {
        // The cast drops the fraction, so a speed of 2.5 on Hero is noted as "Hero:2". The name
        // and the speed are taken at the moment of the hook, so an entry such as "Leader:6" proves
        // that both the new name and the override were in place by then.
        AwakeJournal().push_back(gameObject().name() + ":" +
                                 std::to_string(static_cast<int>(speed)));
    }
};
ENGINE_REFLECT(DataTestMover, Behaviour, r) {
    r.Field("speed", &DataTestMover::speed).Field("target", &DataTestMover::target);
}

// Derives from Component directly, not from Behaviour. Its two references let templates point at
// each other: prefab names a template's root object, while self names a component inside a
// template.
class DataTestSpawner : public Component {
    ENGINE_OBJECT(DataTestSpawner)
public:
    Ref<GameObject> prefab;
    Ref<DataTestSpawner> self;
};
ENGINE_REFLECT(DataTestSpawner, Component, r) {
    r.Field("prefab", &DataTestSpawner::prefab).Field("self", &DataTestSpawner::self);
}

// An asset that can name another asset of its own type, which is enough to build a ring of two.
class DataTestLevel : public DataAsset {
    ENGINE_OBJECT(DataTestLevel)
public:
    int rows = 0;
    Ref<DataTestLevel> next;
};
ENGINE_REFLECT(DataTestLevel, DataAsset, r) {
    r.Field("rows", &DataTestLevel::rows).Field("next", &DataTestLevel::next);
}

// A plain value without a component base, read as part of another object's field. It is registered
// by name like the components, yet naming it as a component's "type" must be refused. Its marker
// shows that references inside a nested record, or inside a vector of records, are resolved too.
struct DataTestPoint {
    ENGINE_RECORD(DataTestPoint)
public:
    glm::vec2 at{0};
    int weight = 0;
    Ref<GameObject> marker;
};
ENGINE_REFLECT_RECORD(DataTestPoint, r) {
    r.Field("at", &DataTestPoint::at)
        .Field("weight", &DataTestPoint::weight)
        .Field("marker", &DataTestPoint::marker);
}

// One field per codec.
class DataTestCodecs : public Component {
    // Several defaults below differ on purpose from the value expected after loading, so a codec
    // that leaves its field alone cannot pass unnoticed.
    ENGINE_OBJECT(DataTestCodecs)
public:
    bool flag = false;
    std::int8_t small = 0;
    int count = 0;
    std::uint32_t mask = 0;
    // Read from -9007199254740993, which is -(2^53 + 1). A double cannot hold that number and
    // would round it to -9007199254740992, so the exact comparison shows up any detour through
    // floating point.
    std::int64_t big = 0;
    std::uint64_t huge = 0;
    // Read from 1e3, which is written like a floating-point number but has a whole value, so it is
    // accepted as 1000. A value such as 2.5 is refused for an integer field.
    int whole = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    DataTestMode mode = DataTestMode::Idle;
    DataTestMode modeByNumber = DataTestMode::Idle;
    glm::vec2 v2{0};
    // Starts at 9 in each part so that the two-number form is really tested: [3, 4] must give (3,
    // 4, 0). If the reader left z untouched, it would still be 9.
    glm::vec3 flat{9};
    glm::vec3 v3{0};
    glm::vec4 v4{0};
    glm::ivec2 cell{0};
    Color tint;
    Color hex;
    // Eight hex digits carry alpha last: "#00000080" is black with an alpha of 0x80, or 128 / 255.
    // With six digits, as in hex, alpha becomes 1.
    Color hexAlpha;
    std::vector<int> list;
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so a
    // reader that fills each element in place through a reference works for list but not here.
    std::vector<bool> bits;
    std::optional<float> maybe;
    // Starts with a value, so that a JSON null must clear it. With an empty default, a reader that
    // ignored null would pass as well.
    std::optional<int> absent = 5;
    std::map<std::string, int> byName;
    // JSON object keys are strings, so "3" and "-1" have to be parsed into integers, sign
    // included.
    std::map<int, std::string> byId;
    std::unordered_map<std::string, float> weights;
    // Keys go through the enum's names, so "FLEE" becomes DataTestMode::Flee.
    std::map<DataTestMode, int> byMode;
    DataTestPoint point;
    std::vector<DataTestPoint> points;
    Ref<GameObject> self;
    // A reference that gives only a path may fill a Transform field: "Body" yields that object's
    // transform. For another component type the bare path is an error, and the reference must also
    // say which component it wants.
    Ref<Transform> bodyTransform;
    Ref<DataTestMover> mover;
    // Filled by asking for a "Behaviour" on Body. The component found there is a DataTestMover, so
    // a base type's name is enough as long as the result fits the field.
    Ref<DataTestMover> childMover;
    Ref<GameObject> other;
    Ref<GameObject> prefab;
    Ref<DataTestMover> prefabMover;
    Ref<DataTestLevel> level;
    Ref<GameObject> nothing;
};
// The strings are the keys the JSON uses. A key without a registration is reported as an unknown
// field, so a new member needs a line here before data can set it.
ENGINE_REFLECT(DataTestCodecs, Component, r) {
    using C = DataTestCodecs;
    r.Field("flag", &C::flag).Field("small", &C::small).Field("count", &C::count);
    r.Field("mask", &C::mask).Field("big", &C::big).Field("huge", &C::huge);
    r.Field("whole", &C::whole).Field("speed", &C::speed).Field("precise", &C::precise);
    r.Field("label", &C::label).Field("mode", &C::mode).Field("modeByNumber", &C::modeByNumber);
    r.Field("v2", &C::v2).Field("flat", &C::flat).Field("v3", &C::v3).Field("v4", &C::v4);
    r.Field("cell", &C::cell).Field("tint", &C::tint).Field("hex", &C::hex);
    r.Field("hexAlpha", &C::hexAlpha).Field("list", &C::list).Field("bits", &C::bits);
    r.Field("maybe", &C::maybe).Field("absent", &C::absent).Field("byName", &C::byName);
    r.Field("byId", &C::byId).Field("weights", &C::weights).Field("byMode", &C::byMode);
    r.Field("point", &C::point).Field("points", &C::points).Field("self", &C::self);
    r.Field("bodyTransform", &C::bodyTransform).Field("mover", &C::mover);
    r.Field("childMover", &C::childMover).Field("other", &C::other).Field("prefab", &C::prefab);
    r.Field("prefabMover", &C::prefabMover).Field("level", &C::level);
    r.Field("nothing", &C::nothing);
}

// Notes its checks after reading: what the fields held, base part first, and then what its
// reference pointed at once the file's references were resolved.
std::vector<std::string>& CheckJournal() {
    // The fixture does not empty this journal, so a test that compares its whole contents has to
    // clear it first.
    static std::vector<std::string> journal;
    return journal;
}

class DataTestCheckedBase : public Behaviour {
    ENGINE_OBJECT(DataTestCheckedBase)
public:
    int a = 0;
    // Runs after each reading of the component's fields, whether from a template or from an
    // override. The pointer it notes tells the two apart: "/components/0" in the template's own
    // file, or the path of the override in the scene.
    void CheckBase(LoadContext& ctx) {
        CheckJournal().push_back("base a=" + std::to_string(a) + " at " + ctx.pointer());
    }
};
ENGINE_REFLECT(DataTestCheckedBase, Behaviour, r) {
    r.Field("a", &DataTestCheckedBase::a).AfterRead(&DataTestCheckedBase::CheckBase);
}

class DataTestChecked : public DataTestCheckedBase {
    ENGINE_OBJECT(DataTestChecked)
public:
    int b = 0;
    Ref<GameObject> other;
    // Runs in the same pass as the reading, when references read in that pass are not filled yet.
    // For a template that means "other=none", although the JSON names a target. For an override on
    // a copy, the reference already came over with the copy, so the name is there at once.
    void Check(LoadContext& ctx) {
        CheckJournal().push_back("b=" + std::to_string(b) +
                                 " other=" + (other ? other->name() : "none"));
        // Puts off the second half until the references are resolved. The callback keeps this, so
        // the component has to stay alive until then. It is handed the context and the pointer as
        // arguments instead of capturing ctx, which belongs to the reading that is under way.
        ctx.AfterResolve([this](const LoadContext& c, std::string_view pointer) {
            CheckJournal().push_back("resolved other=" + (other ? other->name() : "none") + " at " +
                                     std::string(pointer));
            // Adds the field's name to the component's pointer, so the error points at the value
            // itself: ".../DataTestChecked" becomes ".../DataTestChecked/b".
            if (b < 0)
                c.FailAt(std::string(pointer) + "/b", "must not be negative with another");
        });
    }
};
// Only the derived part is listed. The field a and its check come from the base named in the
// macro, and the base's check runs before this one.
ENGINE_REFLECT(DataTestChecked, DataTestCheckedBase, r) {
    r.Field("b", &DataTestChecked::b).Field("other", &DataTestChecked::other);
    r.AfterRead(&DataTestChecked::Check);
}

// A private data folder with a small project: layers Default/Player/Enemy, tags Player/Enemy,
// scenes Good, Bad and Gone (whose file never exists).
class DataLoad : public ::testing::Test {
protected:
    DataLoad() {
        // The process id keeps test programs that run side by side apart, and the counter does the
        // same for tests within one process: the first fixture's folder ends in "-0", the next
        // one's in "-1".
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("vexa-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_);
        // The keys are layer numbers in string form. Scenes may then give a layer by name or by
        // number: "Player" becomes 8, and a plain 9 is Enemy.
        Write("project/layers.json",
              R"({"layers": {"0": "Default", "8": "Player", "9": "Enemy"}})");
        Write("project/tags.json", R"({"tags": ["Player", "Enemy"]})");
        Write("project/scenes.json", R"({"scenes": {"Good": "scenes/good.json",
            "Bad": "scenes/bad.json", "Gone": "scenes/gone.json"}, "boot": "Good"})");
        // The journal is static and would otherwise still hold the lines of the test before.
        AwakeJournal().clear();
    }
    // Lets go of the store before its folder disappears. In tests that hand their store to the
    // world, store_ is empty and the reset does nothing. The removal uses the overload with an
    // error code because an exception leaving a destructor would end the program.
    ~DataLoad() override {
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // Opening the stream truncates, so writing the same path again replaces the old text. The
    // stream is a temporary that is closed at the end of the statement, which means the data is on
    // its way to the file system before a store tries to read it.
    void Write(const std::string& file, std::string_view text) {
        std::filesystem::create_directories((root_ / file).parent_path());
        std::ofstream(root_ / file) << text;
    }
    // A fresh store over the folder, with the project loaded.
    DataStore& Store() {
        // Replaces the store of an earlier call, so references returned by that call are no longer
        // valid. Templates the old store had cached are gone with it, and the new one reads the
        // files as they are now.
        store_ = std::make_unique<DataStore>(tw.world(), root_);
        store_->LoadProject();
        return *store_;
    }
    // Writes each case's files, expects loading its scene to fail with a message holding its
    // `expected`, and removes the files again.
    template <class Cases> void ExpectLoadErrors(const Cases& cases) {
        // The files must be written before Store() and removed after the load. Many cases share
        // the path scenes/bad.json, and several use templates/t.json with different contents, so a
        // leftover file or a kept store could let one case answer for another.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            for (const auto& [file, text] : c.files)
                Write(file, text);
            DataStore& store = Store();
            // Only part of the message has to match, so an expected text may stop early where the
            // rest is long or beside the point.
            EXPECT_THAT(ErrorOf([&] { store.BuildScene(tw.world(), c.scene); }),
                        HasSubstr(c.expected));
            for (const auto& [file, text] : c.files)
                std::filesystem::remove(root_ / file);
        }
    }
    // Turns a load into the text of its error. Only DataError is caught: another exception type
    // leaves this function and fails the test, as it should not come out of a load. A load that
    // succeeds gives "(no error)", which shows up as a mismatch instead of passing silently.
    template <class F> static std::string ErrorOf(F&& load) {
        try {
            load();
        } catch (const DataError& e) {
            return e.what();
        }
        return "(no error)";
    }

    // Declared before store_ because members are destroyed in reverse order: the store was built
    // on this world and must go first.
    TestWorld tw;
    std::filesystem::path root_;
    std::unique_ptr<DataStore> store_;
};

// Loads one scene that uses each codec, the kinds of reference and a ring of two assets, and then
// checks every result. The load goes through the world, so that the objects can be found by name
// and their hooks run.
TEST_F(DataLoad, GoodFileFillsEveryCodec) {
    Write("templates/drone.json",
          R"({"name": "Drone", "components": [{"type": "DataTestMover", "speed": 4}]})");
    Write("assets/levels/one.json",
          R"({"type": "DataTestLevel", "rows": 3, "next": {"asset": "levels/two"}})");
    Write("assets/levels/two.json",
          R"({"type": "DataTestLevel", "name": "Second", "next": {"asset": "levels/one"}})");
    Write("scenes/good.json", R"({"objects": [
      {"name": "Hero", "tag": "Player", "layer": "Player",
       "transform": {"position": [1, 2], "rotation": 90, "scale": [2, 3]},
       "components": [
         {"type": "DataTestMover", "speed": 2.5, "enabled": false},
         {"type": "DataTestCodecs",
          "flag": true, "small": -128, "count": 7, "mask": 4294967295,
          "big": -9007199254740993, "huge": 18446744073709551615, "whole": 1e3,
          "speed": 0.25, "precise": 0.1, "label": "hi", "mode": "chase", "modeByNumber": 2,
          "v2": [1, 2], "flat": [3, 4], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "cell": [-1, 5],
          "tint": [0.5, 0.25, 1], "hex": "#FF8000", "hexAlpha": "#00000080",
          "list": [1, 2, 3], "bits": [true, false, true], "maybe": 1.5, "absent": null,
          "byName": {"a": 1, "b": 2}, "byId": {"3": "three", "-1": "minus"},
          "weights": {"x": 0.5}, "byMode": {"FLEE": 9},
          "point": {"at": [1, 2], "weight": 3, "marker": {"ref": "Body"}},
          "points": [{"weight": 1}, {"weight": 2, "marker": {"ref": "/Hero"}}],
          "self": {"ref": "."}, "bodyTransform": {"ref": "Body"},
          "mover": {"ref": ".", "component": "DataTestMover"},
          "childMover": {"ref": "Body", "component": "Behaviour"},
          "other": {"ref": "/Other/Deep"},
          "prefab": {"template": "drone"},
          "prefabMover": {"template": "drone", "component": "DataTestMover"},
          "level": {"asset": "levels/one"}, "nothing": null}],
       "children": [{"name": "Body", "active": false, "layer": 9,
                     "components": [{"type": "DataTestMover", "speed": 3}]}]},
      {"name": "Other", "children": [{"name": "Deep"}]}]})");

    // The world takes ownership of this store, so the code below gets it back through
    // sceneSource() instead of keeping a pointer of its own. The project has to be loaded before
    // the scene, as it supplies the registry that turns "Good" into a file, along with the tag and
    // layer names the scene uses.
    tw->SetSceneSource(std::make_unique<DataStore>(tw.world(), root_));
    auto& store = static_cast<DataStore&>(*tw->sceneSource());
    store.LoadProject();
    tw->LoadScene("Good");

    GameObject* hero = tw->Find("Hero");
    ASSERT_NE(hero, nullptr);
    GameObject* body = &hero->transform().GetChild(0)->gameObject();
    GameObject* deep = &tw->Find("Other")->transform().GetChild(0)->gameObject();
    EXPECT_EQ(hero->tag(), "Player");
    EXPECT_EQ(hero->layer(), 8);
    EXPECT_EQ(body->layer(), 9);
    EXPECT_FALSE(body->activeSelf());
    // Two numbers are enough for a position, and z becomes 0. The scale below also has two
    // numbers, but its z becomes 1, so that the object is not flattened: [2, 3] gives (2, 3, 1).
    EXPECT_EQ(hero->transform().localPosition(), glm::vec3(1, 2, 0));
    EXPECT_NEAR(hero->transform().localEulerZ(), 90, 1e-4);
    EXPECT_EQ(hero->transform().localScale(), glm::vec3(2, 3, 1));
    auto* mover = hero->GetComponent<DataTestMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->speed, 2.5f);
    EXPECT_FALSE(mover->enabled());

    const auto* c = hero->GetComponent<DataTestCodecs>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->flag);
    EXPECT_EQ(c->small, -128);
    EXPECT_EQ(c->count, 7);
    EXPECT_EQ(c->mask, 4294967295u);
    EXPECT_EQ(c->big, -9007199254740993LL) << "integers must not pass through a double";
    EXPECT_EQ(c->huge, 18446744073709551615ULL);
    EXPECT_EQ(c->whole, 1000);
    EXPECT_FLOAT_EQ(c->speed, 0.25f);
    EXPECT_DOUBLE_EQ(c->precise, 0.1);
    EXPECT_EQ(c->label, "hi");
    EXPECT_EQ(c->mode, DataTestMode::Chase);
    EXPECT_EQ(c->modeByNumber, DataTestMode::Flee);
    EXPECT_EQ(c->v2, glm::vec2(1, 2));
    EXPECT_EQ(c->flat, glm::vec3(3, 4, 0));
    EXPECT_EQ(c->v3, glm::vec3(1, 2, 3));
    EXPECT_EQ(c->v4, glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(c->cell, glm::ivec2(-1, 5));
    // Three channels leave alpha at 1.
    EXPECT_EQ(c->tint, Color(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(c->hex, Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(c->hexAlpha, Color(0, 0, 0, 128 / 255.0f));
    EXPECT_EQ(c->list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(c->bits, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(c->maybe, 1.5f);
    EXPECT_EQ(c->absent, std::nullopt);
    EXPECT_EQ(c->byName, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(c->byId, (std::map<int, std::string>{{-1, "minus"}, {3, "three"}}));
    EXPECT_EQ(c->weights, (std::unordered_map<std::string, float>{{"x", 0.5f}}));
    EXPECT_EQ(c->byMode, (std::map<DataTestMode, int>{{DataTestMode::Flee, 9}}));
    EXPECT_EQ(c->point.at, glm::vec2(1, 2));
    EXPECT_EQ(c->point.weight, 3);
    EXPECT_EQ(c->point.marker, body);
    ASSERT_EQ(c->points.size(), 2u);
    EXPECT_EQ(c->points[0].weight, 1);
    EXPECT_EQ(c->points[0].marker, nullptr);
    // A leading slash starts at the top of the scene, so "/Hero" means the same object from
    // anywhere. Paths without it start at the object that holds the component: "Body" is its child
    // and "." the object itself.
    EXPECT_EQ(c->points[1].marker, hero);

    EXPECT_EQ(c->self, hero);
    EXPECT_EQ(c->bodyTransform, &body->transform());
    EXPECT_EQ(c->mover, mover);
    EXPECT_EQ(c->childMover, body->GetComponent<DataTestMover>()) << "a base type names it too";
    EXPECT_EQ(c->other, deep);
    GameObject* drone = store.Template("drone");
    ASSERT_NE(drone, nullptr);
    // Both sides must be the same pointer: the reference and a later request by name share one
    // loaded template, and no copy is made for the reference.
    EXPECT_EQ(c->prefab, drone);
    EXPECT_EQ(c->prefabMover, drone->GetComponent<DataTestMover>());
    EXPECT_EQ(drone->scene(), nullptr) << "templates stay detached";
    EXPECT_EQ(c->nothing, nullptr);

    auto* one = store.Asset<DataTestLevel>("levels/one");
    auto* two = store.Asset<DataTestLevel>("levels/two");
    EXPECT_EQ(c->level, one);
    EXPECT_EQ(one->name(), "one") << "the name defaults to the file stem";
    EXPECT_EQ(two->name(), "Second");
    EXPECT_EQ(one->rows, 3);
    EXPECT_EQ(one->next, two);
    EXPECT_EQ(two->next, one) << "assets may refer to each other in a cycle";

    EXPECT_THAT(AwakeJournal(), ::testing::Contains("Hero:2"));
    EXPECT_THAT(AwakeJournal(), ::testing::Not(::testing::Contains("Drone:4")))
        << "no hook runs on a template";
}

// Places the same template twice, once with changes and once as it is. Comparing the two instances
// and the template itself shows that the changes stay with the one instance.
TEST_F(DataLoad, InstanceCopiesTheTemplateWithOverridesAppliedBeforeAnyHook) {
    Write("templates/enemies/drone.json", R"({"name": "Drone", "tag": "Enemy",
        "transform": {"position": [0, 9]},
        "components": [{"type": "DataTestMover", "speed": 4}],
        "children": [{"name": "Body", "children": [{"name": "Gun",
            "components": [{"type": "DataTestMover", "speed": 1}]}]}]})");
    // Overrides are keyed by a path inside the template, then by component type, then by field.
    // The reference "../.." is followed from Gun, up past Body to the root of the copy, so it must
    // give Leader and not the template's own root.
    Write("scenes/good.json", R"({"objects": [
        {"template": "enemies/drone", "name": "Leader", "transform": {"position": [5, 0]},
         "overrides": {".": {"DataTestMover": {"speed": 6}},
                       "Body/Gun": {"DataTestMover": {"speed": 7, "target": {"ref": "../.."}}}},
         "children": [{"name": "Extra"}]},
        {"template": "enemies/drone"}]})");
    tw->SetSceneSource(std::make_unique<DataStore>(tw.world(), root_));
    auto& store = static_cast<DataStore&>(*tw->sceneSource());
    store.LoadProject();
    tw->LoadScene("Good");

    GameObject* leader = tw->Find("Leader");
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->tag(), "Enemy");
    // The template's position is [0, 9] and the instance gives [5, 0]. The result is (5, 0, 0),
    // neither a sum nor a merge of the two.
    EXPECT_EQ(leader->transform().localPosition(), glm::vec3(5, 0, 0)) << "the pose is replaced";
    EXPECT_FLOAT_EQ(leader->GetComponent<DataTestMover>()->speed, 6);
    Transform* gun = leader->transform().Find("Body/Gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_FLOAT_EQ(gun->GetComponent<DataTestMover>()->speed, 7);
    EXPECT_EQ(gun->GetComponent<DataTestMover>()->target, leader);
    // Children listed on an instance are added next to those copied from the template, so Body and
    // Extra are both present.
    EXPECT_NE(leader->transform().Find("Extra"), nullptr);

    GameObject* plain = tw->Find("Drone");
    ASSERT_NE(plain, nullptr) << "an instance keeps the template's name";
    EXPECT_EQ(plain->transform().localPosition(), glm::vec3(0, 9, 0));
    EXPECT_FLOAT_EQ(plain->GetComponent<DataTestMover>()->speed, 4);
    EXPECT_FLOAT_EQ(store.Template("enemies/drone")->GetComponent<DataTestMover>()->speed, 4)
        << "overrides change the copy only";
    // "Drone:4" comes from the second instance, as hooks do not run on the template. Other lines
    // are allowed, such as the one from that instance's own Gun, whose speed is still 1.
    EXPECT_THAT(AwakeJournal(), ::testing::IsSupersetOf({"Leader:6", "Gun:7", "Drone:4"}));
}

// Follows a component through two readings: the template gives a=1 and b=2, and the override then
// changes only b on the copy. The second pair of lines must therefore still show a=1. Each reading
// has its own later check with its own pointer.
TEST_F(DataLoad, ChecksRunAfterEachReadingAndOnceTheReferencesAreResolved) {
    Write("templates/checked.json", R"({"name": "Checked", "components": [
        {"type": "DataTestChecked", "a": 1, "b": 2, "other": {"ref": "Target"}}],
        "children": [{"name": "Target"}]})");
    Write("scenes/good.json", R"({"objects": [{"template": "checked",
        "overrides": {".": {"DataTestChecked": {"b": 3}}}}]})");
    Write("scenes/bad.json", R"({"objects": [{"template": "checked",
        "overrides": {".": {"DataTestChecked": {"b": -1}}}}]})");
    DataStore& store = Store();
    // Cleared after the project is loaded and before the scene is built, so the list compared
    // below holds the lines of this one build and no others.
    CheckJournal().clear();
    store.BuildScene(tw.world(), "Good");
    // The template's reading, then the override's on the copy (whose reference points at the
    // copy's child).
    EXPECT_EQ(
        CheckJournal(),
        (std::vector<std::string>{
            "base a=1 at /components/0", "b=2 other=none", "resolved other=Target at /components/0",
            "base a=1 at /objects/0/overrides/./DataTestChecked", "b=3 other=Target",
            "resolved other=Target at /objects/0/overrides/./DataTestChecked"}));
    // The value -1 passes the reading itself and is refused only in the check put off until the
    // references are resolved. The message must still carry the place of the override, which is
    // why that check is handed its pointer.
    EXPECT_EQ(ErrorOf([&] { store.BuildScene(tw.world(), "Bad"); }),
              "scenes/bad.json: /objects/0/overrides/./DataTestChecked/b: must not be negative "
              "with another");
}

TEST_F(DataLoad, TemplatesMayReferToEachOtherInCycles) {
    Write("templates/a.json", R"({"name": "A", "components": [{"type": "DataTestSpawner",
        "prefab": {"template": "b"},
        "self": {"template": "a", "component": "DataTestSpawner"}}]})");
    Write("templates/b.json", R"({"name": "B", "components": [{"type": "DataTestSpawner",
        "prefab": {"template": "a"}}]})");
    // derived's root is a copy of base, which refers (through other) back to derived.
    Write("templates/derived.json", R"({"template": "base", "name": "Derived"})");
    Write("templates/base.json", R"({"name": "Base", "components": [{"type": "DataTestSpawner",
        "prefab": {"template": "other"}}]})");
    Write("templates/other.json", R"({"name": "Other", "components": [{"type": "DataTestSpawner",
        "prefab": {"template": "derived"}}]})");
    DataStore& store = Store();

    // Reading a requires b, which points back to a while a is not finished. Comparing pointers
    // shows that the ring closes on the same two objects instead of on second copies.
    GameObject* a = store.Template("a");
    GameObject* b = store.Template("b");
    EXPECT_EQ(a->GetComponent<DataTestSpawner>()->prefab, b);
    EXPECT_EQ(b->GetComponent<DataTestSpawner>()->prefab, a);
    EXPECT_EQ(a->GetComponent<DataTestSpawner>()->self, a->GetComponent<DataTestSpawner>());

    // A ring that includes a copy: derived copies base, base refers to other, and other refers to
    // derived. The request must return the finished object under its own name, and the reference
    // held by other must be that very object.
    GameObject* derived = store.Template("derived");
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->name(), "Derived");
    EXPECT_EQ(store.Template("other")->GetComponent<DataTestSpawner>()->prefab, derived);
    EXPECT_EQ(derived->GetComponent<DataTestSpawner>()->prefab, store.Template("other"));
}

// One load that has to fail. The files are pairs of path and text, and the list may be empty when
// the fault is in the registry or in a missing file. The expected text is a std::string because
// some cases put it together at run time.
struct BadCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    const char* scene;
    std::string expected;
};

TEST_F(DataLoad, MalformedDataNamesTheFileAndJsonPointer) {
    // An object "A" with a child "Body" holding a mover, around one component under test.
    const auto withComponent = [](const std::string& component) {
        // Puts the text in as the first component of the first object, so errors in it start at
        // /objects/0/components/0. The child Body carries a mover, giving references something
        // real to find or to miss.
        return std::pair<std::string, std::string>(
            "scenes/bad.json", R"({"objects": [{"name": "A", "components": [)" + component +
                                   R"(], "children": [{"name": "Body", "components":
                                   [{"type": "DataTestMover"}]}]}]})");
    };
    const auto scene = [](const std::string& text) {
        return std::pair<std::string, std::string>("scenes/bad.json", text);
    };
    // The numbers sit right at the limits where they can: 128 is one more than a signed byte
    // holds. Keys quoted in a pointer are escaped as JSON Pointer demands, "~" as "~0" and "/" as
    // "~1", so "x/y~z" appears as "x~1y~0z" and "Body/Gun" as "Body~1Gun". An error inside a
    // template names the template's file, not the scene that asked for it.
    const BadCase cases[] = {
        {"unknown component type",
         {withComponent(R"({"type": "DataTestNope"})")},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/type: unknown component type 'DataTestNope'"},
        {"record used as a component",
         {withComponent(R"({"type": "DataTestPoint"})")},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/type: 'DataTestPoint' is not a component type"},
        {"unknown field",
         {withComponent(R"({"type": "DataTestMover", "speeed": 1})")},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/speeed: unknown field 'speeed' in "
         "DataTestMover"},
        {"wrong value type",
         {withComponent(R"({"type": "DataTestMover", "speed": "fast"})")},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/speed: expected a number, got string"},
        {"integer out of range",
         {withComponent(R"({"type": "DataTestCodecs", "small": 128})")},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/small: out of range [-128, 127]"},
        {"fraction for an integer",
         {withComponent(R"({"type": "DataTestCodecs", "count": 2.5})")},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/count: expected an integer, got 2.5"},
        {"unknown enum name",
         {withComponent(R"({"type": "DataTestCodecs", "mode": "Sideways"})")},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/mode: unknown name 'Sideways' (expected one "
         "of: Idle, Chase, Flee)"},
        {"short vector",
         {withComponent(R"({"type": "DataTestCodecs", "v4": [1, 2, 3]})")},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/v4: expected an array of 4 numbers, got 3"},
        {"bad colour",
         {withComponent(R"({"type": "DataTestCodecs", "tint": [255, 0, 0]})")},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/tint/0: colour channels are in 0-1"},
        {"element of a vector",
         {withComponent(R"({"type": "DataTestCodecs", "list": [1, "x"]})")},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/list/1: expected an integer, got string"},
        {"field of a nested record",
         {withComponent(R"({"type": "DataTestCodecs", "points": [{}, {"weigth": 1}]})")},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/points/1/weigth: unknown field 'weigth' in "
         "DataTestPoint"},
        {"map key with pointer escapes",
         {withComponent(R"({"type": "DataTestCodecs", "byName": {"x/y~z": "one"}})")},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/byName/x~1y~0z: expected an integer, got "
         "string"},
        {"broken ref path",
         {withComponent(R"({"type": "DataTestMover", "target": {"ref": "Body/Nope"}})")},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/target: no object at 'Body/Nope'"},
        {"ref to an object for a component field",
         {withComponent(R"({"type": "DataTestCodecs", "mover": {"ref": "Body"}})")},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/mover: 'Body' is a GameObject, not a "
         "DataTestMover"},
        {"ref to a missing component",
         {withComponent(R"({"type": "DataTestCodecs", "mover": {"ref": ".",
           "component": "DataTestMover"}})")},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/mover: '.' has no DataTestMover"},
        {"malformed ref",
         {withComponent(R"({"type": "DataTestMover", "target": {"ref": "Body", "asset": "x"}})")},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/target: a reference names one of"},
        {"undefined tag",
         {scene(R"({"objects": [{"name": "A"}, {"name": "B", "tag": "Villain"}]})")},
         "Bad",
         "scenes/bad.json: /objects/1/tag: undefined tag 'Villain'"},
        {"unknown layer name",
         {scene(R"({"objects": [{"layer": "Nowhere"}]})")},
         "Bad",
         "scenes/bad.json: /objects/0/layer: unknown layer 'Nowhere'"},
        {"unknown key in an object",
         {scene(R"({"objects": [{"name": "A", "children": [{"compnents": []}]}]})")},
         "Bad",
         "scenes/bad.json: /objects/0/children/0/compnents: unknown key 'compnents'"},
        {"missing template",
         {scene(R"({"objects": [{"template": "enemies/nope"}]})")},
         "Bad",
         "scenes/bad.json: /objects/0/template: no template 'enemies/nope' "
         "(templates/enemies/nope.json not found)"},
        {"missing asset",
         {withComponent(R"({"type": "DataTestCodecs", "level": {"asset": "levels/nope"}})")},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/level: no asset 'levels/nope' "
         "(assets/levels/nope.json not found)"},
        {"asset of the wrong type",
         {withComponent(R"({"type": "DataTestCodecs", "prefab": {"asset": "levels/one"}})"),
          {"assets/levels/one.json", R"({"type": "DataTestLevel"})"}},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/prefab: asset 'levels/one' is a "
         "DataTestLevel, not a GameObject"},
        {"error inside a template",
         {scene(R"({"objects": [{"template": "t"}]})"),
          {"templates/t.json", R"({"components": [{"type": "DataTestMover", "sped": 1}]})"}},
         "Bad",
         "templates/t.json: /components/0/sped: unknown field 'sped' in DataTestMover"},
        {"override of a missing child",
         {scene(R"({"objects": [{"template": "t", "overrides": {"Body/Gun": {}}}]})"),
          {"templates/t.json", R"({"children": [{"name": "Body"}]})"}},
         "Bad",
         "scenes/bad.json: /objects/0/overrides/Body~1Gun: no object 'Body/Gun' in template 't'"},
        {"override of a missing component",
         {scene(R"({"objects": [{"template": "t",
            "overrides": {".": {"DataTestMover": {"speed": 1}}}}]})"),
          {"templates/t.json", R"({"name": "T"})"}},
         "Bad",
         "scenes/bad.json: /objects/0/overrides/./DataTestMover: '.' has no DataTestMover"},
        {"template containing itself",
         {scene(R"({"objects": [{"template": "loop"}]})"),
          {"templates/loop.json", R"({"children": [{"template": "loop"}]})"}},
         "Bad",
         "templates/loop.json: /children/0/template: template 'loop' is still being read"},
        {"template copied while it waits for its own copy",
         {scene(R"({"objects": [{"template": "derived"}]})"),
          {"templates/derived.json", R"({"template": "base"})"},
          {"templates/base.json",
           R"({"components": [{"type": "DataTestSpawner", "prefab": {"template": "derived"}}]})"}},
         "Bad",
         "templates/derived.json: /template: template 'base' cannot be copied yet"},
        {"invalid JSON",
         {scene(R"({"objects": [})")},
         "Bad",
         "scenes/bad.json: invalid JSON: parse error at line 1"},
        {"scene not in the registry",
         {},
         "Nope",
         "project/scenes.json: /scenes: no scene named 'Nope'"},
        {"missing scene file",
         {},
         "Gone",
         "project/scenes.json: /scenes/Gone: scene file 'scenes/gone.json' not found"},
    };
    ExpectLoadErrors(cases);
}

// Data that once ended the program (an uncaught exception, a stack overflow) instead of failing
// the load: each is a DataError naming the file and the JSON pointer.
TEST_F(DataLoad, HostileDataIsADataErrorWithItsPlace) {
    // Longer than the 255 bytes common file systems allow for one name, so opening the file fails
    // with a system error and not with a plain "not found".
    const std::string longName(300, 'x');
    // Repeats the opening text and then the closing text: "[", "]" and 3 give "[[[]]]". With an
    // empty closing text it builds long pointers instead, so "/0" and 2 give "/0/0".
    const auto nested = [](const std::string& open, const std::string& close, int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += open;
        for (int i = 0; i < depth; ++i)
            text += close;
        return text;
    };
    // The place where the limit of 128 levels is first passed. The root object, its "objects"
    // array and the first object are levels 1 to 3, and each "/children/0" adds two more, an array
    // and an object. After 63 of them the level is 3 + 126 = 129.
    std::string deepPointer = "/objects/0";
    for (int i = 0; i < 63; ++i)
        deepPointer += "/children/0";
    // For the nested list the count starts further in: the root, "objects", the object,
    // "components", the component and the list itself make 6 levels, and 123 more arrays reach
    // 129. Numbers such as 1e400 lie beyond the largest double, about 1.8e308, and must be
    // reported at the field where they stand.
    const BadCase cases[] = {
        {"number beyond a double",
         {{"scenes/bad.json", R"({"objects": [{"transform": {"position": [0, 1e400]}}]})"}},
         "Bad",
         "scenes/bad.json: /objects/0/transform/position/1: number overflow parsing '1e400'"},
        {"number beyond a double in a template's field",
         {{"scenes/bad.json", R"({"objects": [{"template": "t"}]})"},
          {"templates/t.json", R"({"components": [{"type": "DataTestMover", "speed": -1e999}]})"}},
         "Bad",
         "templates/t.json: /components/0/speed: number overflow parsing '-1e999'"},
        {"template name longer than a file name",
         {{"scenes/bad.json", R"({"objects": [{"template": ")" + longName + R"("}]})"}},
         "Bad",
         "scenes/bad.json: /objects/0/template: no template '" + longName + "' (templates/" +
             longName + ".json: File name too long)"},
        {"asset name longer than a file name",
         {{"scenes/bad.json", R"({"objects": [{"components": [{"type": "DataTestCodecs",
            "level": {"asset": "levels/)" +
                                  longName + R"("}}]}]})"}},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/level: no asset 'levels/" + longName + "'"},
        {"control characters quoted from the file",
         {{"scenes/bad.json", R"({"objects": [{"na\nme": 1}]})"}},
         "Bad",
         "scenes/bad.json: /objects/0/na\\nme: unknown key 'na\\nme' (expected one of:"},
        {"children nested without end",
         {{"scenes/bad.json",
           R"({"objects": [)" + nested(R"({"children": [)", "]}", 100000) + "]}"}},
         "Bad",
         "scenes/bad.json: " + deepPointer + ": nested deeper than 128 levels"},
        {"a value nested without end",
         {{"scenes/bad.json", R"({"objects": [{"components": [{"type": "DataTestCodecs",
            "list": )" + nested("[", "]", 100000) +
                                  "}]}]}"}},
         "Bad",
         "scenes/bad.json: /objects/0/components/0/list" + nested("/0", "", 123) +
             ": nested deeper than 128 levels"},
    };
    ExpectLoadErrors(cases);
}

TEST_F(DataLoad, ProjectFilesFillTheSettingsAndTheRegistry) {
    // Replaces the fixture's layers and tags before the store reads them, which is why Player has
    // no number in this test.
    Write("project/layers.json", R"({"layers": {"0": "Default", "12": "PickUp"}})");
    Write("project/tags.json", R"({"tags": ["Boss"]})");
    DataStore& store = Store();
    const ProjectSettings& settings = tw->settings();
    EXPECT_EQ(settings.NameToLayer("PickUp"), 12);
    EXPECT_EQ(settings.NameToLayer("Player"), -1) << "layers not listed are unnamed";
    EXPECT_TRUE(settings.IsTagDefined("Boss"));
    EXPECT_TRUE(store.HasScene("Good"));
    EXPECT_FALSE(store.HasScene("Nope"));
    EXPECT_EQ(store.scenes().at("Bad"), "scenes/bad.json");
    EXPECT_EQ(store.bootScene(), "Good");

    // Each row holds a project file, the bad text for it and the error expected. The other project
    // files stay good, so the error can only come from the one that was changed.
    const std::pair<const char*, std::pair<const char*, const char*>> bad[] = {
        {"project/layers.json",
         {R"({"layers": {"40": "Far"}})", "project/layers.json: /layers/40: layer 40 is out of "
                                          "range 0-31"}},
        {"project/layers.json",
         {R"({"layers": {"one": "Far"}})", "project/layers.json: /layers/one: expected an "
                                           "integer key"}},
        {"project/tags.json",
         {R"({"tags": ["Enemy", "Enemy"]})", "project/tags.json: /tags/1: tag 'Enemy' is listed "
                                             "twice"}},
        {"project/scenes.json",
         {R"({"scenes": {}, "boot": "Nope"})", "project/scenes.json: /boot: no scene named "
                                               "'Nope'"}},
        {"project/scenes.json",
         {R"({"scene": {}})", "project/scenes.json: /scene: unknown key 'scene'"}},
        {"project/scenes.json",
         {R"({"scenes": {"Out": "../outside.json"}})",
          "project/scenes.json: /scenes/Out: invalid scene file '../outside.json'"}},
    };
    for (const auto& [file, c] : bad) {
        SCOPED_TRACE(c.first);
        // The good text is kept and written back after the check. Without that, the next row would
        // meet two bad files and might report the wrong one.
        const std::string good = engine::ReadFileText(root_ / file).value_or("");
        Write(file, c.first);
        // Uses a store of its own that lasts only for this expression, leaving the one checked
        // above as it was.
        EXPECT_THAT(ErrorOf([&] { DataStore(tw.world(), root_).LoadProject(); }),
                    HasSubstr(c.second));
        Write(file, good);
    }
}

TEST_F(DataLoad, FailedLoadForgetsOnlyTheTemplatesItCreated) {
    Write("templates/kept.json", R"({"components": [{"type": "DataTestMover", "speed": 1}]})");
    Write("templates/fresh.json", R"({"components": [{"type": "DataTestMover", "speed": 2}]})");
    Write("templates/broken.json", R"({"components": [{"type": "DataTestMover", "sped": 3}]})");
    // The order matters: kept and fresh are asked for before broken stops the load. Only fresh was
    // first created during this load, since the test requests kept beforehand.
    Write("scenes/bad.json", R"({"objects": [{"template": "kept"}, {"template": "fresh"},
                                             {"template": "broken"}]})");
    DataStore& store = Store();
    GameObject* kept = store.Template("kept");
    EXPECT_THAT(ErrorOf([&] { store.BuildScene(tw.world(), "Bad"); }),
                HasSubstr("templates/broken.json"));

    // Both files change after the failure, so the speeds tell a cached template from one read
    // again: 20 can only come from the new text of fresh.
    Write("templates/kept.json", R"({"components": [{"type": "DataTestMover", "speed": 10}]})");
    Write("templates/fresh.json", R"({"components": [{"type": "DataTestMover", "speed": 20}]})");
    // The same pointer means the cached object survived the failed load, so pointers handed out
    // before it remain good.
    EXPECT_EQ(store.Template("kept"), kept) << "loaded before the failure: still cached";
    EXPECT_FLOAT_EQ(store.Template("fresh")->GetComponent<DataTestMover>()->speed, 20)
        << "created by the failed load: read again";
}

// Spreads four faults over the registry, a scene, a template and an asset, and expects a single
// error that holds them all. A check that stopped at the first fault would miss the others.
TEST_F(DataLoad, ValidateAllReportsEveryBadFile) {
    Write("scenes/good.json", R"({"objects": []})");
    // This scene is not in the registry and must be checked all the same, so the scene folder
    // itself is searched and not just the listed names.
    Write("scenes/unlisted.json", R"({"objects": [{"tag": "Villain"}]})");
    Write("templates/t.json", R"({"components": [{"type": "DataTestNope"}]})");
    // The type exists and is registered, but as a component, so the error differs from the one for
    // an unknown type.
    Write("assets/a.json", R"({"type": "DataTestMover"})");
    // LoadProject is not called here: ValidateAll has to read the project files itself, as the
    // expected error about scenes/Bad shows.
    DataStore store(tw.world(), root_);
    const std::string error = ErrorOf([&] { store.ValidateAll(); });
    EXPECT_THAT(error, HasSubstr("project/scenes.json: /scenes/Bad: scene file"));
    EXPECT_THAT(error, HasSubstr("scenes/unlisted.json: /objects/0/tag: undefined tag"));
    EXPECT_THAT(error, HasSubstr("templates/t.json: /components/0/type: unknown component type"));
    EXPECT_THAT(error, HasSubstr("assets/a.json: /type: 'DataTestMover' is not a data asset type"));
}

// Runs the same validation over the project's real data, so a mistake in a data file fails the
// tests before anything loads it in use.
TEST(DataFiles, EveryFileInTheRepositoryLoads) {
    TestWorld tw;
    DataStore store(tw.world(), TestWorld::DataRoot());
    // The error is caught so that its text, with file and pointer, becomes the failure message.
    // FAIL() also returns from the test, so the log is looked at only when the validation
    // succeeded.
    try {
        store.ValidateAll();
    } catch (const DataError& e) {
        FAIL() << e.what();
    }
    // Nor does any value fall outside the bound its field declares.
    for (const CapturedLine& line : tw.log().Entries())
        EXPECT_NE(line.level, LogLevel::Warning) << line.text;
}

} // namespace

} // namespace engine::test
