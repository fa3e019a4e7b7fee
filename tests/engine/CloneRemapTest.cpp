// Copies of templates and live objects: references into the copied hierarchy follow the copy,
// references out of it stay, and a live object's current values are what gets copied.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/DataAsset.h"
#include "engine/data/DataStore.h"
#include "engine/data/Reflect.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// The link record and the node refer to each other. The node holds links by value, so the record
// has to be complete first and needs just this declaration of the node.
class DataTestRemapNode;

struct DataTestRemapLink {
    ENGINE_RECORD(DataTestRemapLink)
public:
    Ref<GameObject> object;
    Ref<DataTestRemapNode> node;
};

// Carries no data; the tests care only that a reference to it still points to the same asset after
// a copy.
class DataTestRemapAsset : public DataAsset {
    ENGINE_OBJECT(DataTestRemapAsset)
};

// Holds references in the shapes a copy has to follow: plain, in a vector, inside a record, in a
// vector of records, in an optional and in a map. `outside`, `prefab` and `asset` lead out of the
// hierarchy and must stay, and `unset` must remain null.
class DataTestRemapNode : public Behaviour {
    ENGINE_OBJECT(DataTestRemapNode)
public:
    int hp = 0;
    Ref<DataTestRemapNode> peer;
    Ref<GameObject> owner;
    Ref<Transform> anchor;
    std::vector<Ref<DataTestRemapNode>> list;
    DataTestRemapLink link;
    std::vector<DataTestRemapLink> links;
    std::optional<Ref<GameObject>> maybe;
    std::map<std::string, Ref<DataTestRemapNode>> named;
    Ref<GameObject> outside;
    Ref<GameObject> prefab;
    Ref<DataTestRemapAsset> asset;
    Ref<GameObject> unset;
};

ENGINE_REFLECT_RECORD(DataTestRemapLink, r) {
    r.Field("object", &DataTestRemapLink::object).Field("node", &DataTestRemapLink::node);
}
ENGINE_REFLECT(DataTestRemapAsset, DataAsset, r) {}
// The names given here are the keys that the squad's JSON and the scene's overrides use, so
// renaming one means changing those texts too.
ENGINE_REFLECT(DataTestRemapNode, Behaviour, r) {
    using N = DataTestRemapNode;
    r.Field("hp", &N::hp).Field("peer", &N::peer).Field("owner", &N::owner);
    r.Field("anchor", &N::anchor).Field("list", &N::list).Field("link", &N::link);
    r.Field("links", &N::links).Field("maybe", &N::maybe).Field("named", &N::named);
    r.Field("outside", &N::outside).Field("prefab", &N::prefab).Field("asset", &N::asset);
    r.Field("unset", &N::unset);
}

// Squad(node) > Body(node) > Gun(node); the root's node refers into the tree every way there is.
constexpr const char* kSquad = R"({"name": "Squad", "components": [{"type": "DataTestRemapNode",
    "hp": 10,
    "peer": {"ref": "Body/Gun", "component": "DataTestRemapNode"},
    "owner": {"ref": "."},
    "anchor": {"ref": "Body"},
    "list": [{"ref": "Body", "component": "DataTestRemapNode"},
             {"ref": "Body/Gun", "component": "DataTestRemapNode"}, null],
    "link": {"object": {"ref": "Body/Gun"}, "node": {"ref": ".", "component": "DataTestRemapNode"}},
    "links": [{"object": {"ref": "Body"}}],
    "maybe": {"ref": "Body"},
    "named": {"gun": {"ref": "Body/Gun", "component": "DataTestRemapNode"}},
    "prefab": {"template": "other"},
    "asset": {"asset": "cfg"}}],
  "children": [{"name": "Body", "components": [{"type": "DataTestRemapNode",
                 "peer": {"ref": "..", "component": "DataTestRemapNode"}}],
                "children": [{"name": "Gun", "components": [{"type": "DataTestRemapNode",
                               "hp": 1}]}]}]})";

class CloneRemap : public ::testing::Test {
protected:
    // Builds a small project on disk and loads it. The files have to be written before
    // LoadProject, and the world needs its scene source before store() can be called.
    CloneRemap() {
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for the fixtures within one process.
        root_ = std::filesystem::temp_directory_path() /
                ("vexa-remap-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        Write("project/layers.json", R"({"layers": {"0": "Default"}})");
        Write("project/tags.json", R"({"tags": []})");
        Write("project/scenes.json", R"({"scenes": {"Field": "scenes/field.json"}})");
        Write("templates/squad.json", kSquad);
        Write("templates/other.json", R"({"name": "Other"})");
        Write("assets/cfg.json", R"({"type": "DataTestRemapAsset"})");
        // The override key "." stands for the root of the squad, and "/Beacon" is looked up from
        // the top of the scene, so the instance gets a reference that leads out of itself.
        Write("scenes/field.json", R"({"objects": [{"name": "Beacon"},
            {"template": "squad", "name": "Live", "overrides": {".": {"DataTestRemapNode":
                {"outside": {"ref": "/Beacon"}}}}}]})");
        // The world takes ownership of the store; the fixture reaches it through store() and must
        // not keep it longer than tw.
        tw->SetSceneSource(std::make_unique<DataStore>(tw.world(), root_));
        store().LoadProject();
    }
    ~CloneRemap() override {
        // With an error code remove_all reports a failed cleanup instead of throwing, which would
        // end the program from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    void Write(const std::string& file, std::string_view text) {
        std::filesystem::create_directories((root_ / file).parent_path());
        std::ofstream(root_ / file) << text;
    }
    // The cast holds because the constructor installs a DataStore as the scene source and the
    // tests do not replace it.
    DataStore& store() { return static_cast<DataStore&>(*tw->sceneSource()); }

    // Gives null both when the path leads nowhere and when the object there has no node, so
    // callers check one result. "." is the root itself.
    static DataTestRemapNode* NodeAt(const GameObject& root, std::string_view path) {
        Transform* t = root.transform().Find(path);
        return t ? t->GetComponent<DataTestRemapNode>() : nullptr;
    }

    // Every reference of the squad rooted at `root` points into that same squad.
    static void ExpectRefsInside(GameObject& root) {
        // The expected targets are looked up by path under `root`, not taken from the references,
        // so a reference left pointing into the template or the source object shows up as a
        // mismatch.
        DataTestRemapNode* node = NodeAt(root, ".");
        DataTestRemapNode* bodyNode = NodeAt(root, "Body");
        DataTestRemapNode* gunNode = NodeAt(root, "Body/Gun");
        // A fatal failure returns from this helper but not from the test that called it. The
        // callers' SCOPED_TRACE tells which squad was being checked.
        ASSERT_TRUE(node && bodyNode && gunNode);
        GameObject& body = bodyNode->gameObject();
        EXPECT_EQ(node->peer, gunNode);
        EXPECT_EQ(node->owner, &root);
        EXPECT_EQ(node->anchor, &body.transform());
        ASSERT_EQ(node->list.size(), 3u);
        EXPECT_EQ(node->list[0], bodyNode);
        EXPECT_EQ(node->list[1], gunNode);
        // The null entry of the list must stay null and keep its place, not be dropped.
        EXPECT_EQ(node->list[2], nullptr);
        EXPECT_EQ(node->link.object, &gunNode->gameObject());
        EXPECT_EQ(node->link.node, node);
        ASSERT_EQ(node->links.size(), 1u);
        EXPECT_EQ(node->links[0].object, &body);
        EXPECT_EQ(node->maybe, Ref<GameObject>(&body));
        EXPECT_EQ(node->named.at("gun"), gunNode);
        // Checks the way up the tree as well: the child's reference to its parent follows the
        // copy.
        EXPECT_EQ(bodyNode->peer, node);
        EXPECT_EQ(node->unset, nullptr);
    }

    TestWorld tw;
    std::filesystem::path root_;
};

} // namespace

TEST_F(CloneRemap, CopyOfATemplateRefersToItsOwnObjects) {
    GameObject* squad = store().Template("squad");
    ASSERT_NE(squad, nullptr);
    {
        SCOPED_TRACE("the template");
        // Checks the template first, so that a fault in loading is not mistaken for one in
        // copying.
        ExpectRefsInside(*squad);
    }
    GameObject* copy = tw->Instantiate(*squad);
    {
        SCOPED_TRACE("the copy");
        ExpectRefsInside(*copy);
    }
    DataTestRemapNode* node = NodeAt(*copy, ".");
    // Rules out that the copy is the template itself, which would pass the checks above.
    EXPECT_NE(node, NodeAt(*squad, "."));
    EXPECT_EQ(node->prefab, store().Template("other")) << "a template outside the copy stays";
    EXPECT_EQ(node->asset, store().Asset<DataTestRemapAsset>("cfg")) << "an asset stays";
}

TEST_F(CloneRemap, CopyOfALiveObjectTakesItsCurrentValuesAndKeepsOutsideRefs) {
    tw->LoadScene("Field");
    // Live is an instance of the squad template and Beacon a separate object beside it, so one is
    // copied below and the other is not.
    GameObject* live = tw->Find("Live");
    GameObject* beacon = tw->Find("Beacon");
    ASSERT_TRUE(live && beacon);
    {
        SCOPED_TRACE("a scene instance refers to itself, not to the template");
        ExpectRefsInside(*live);
    }
    DataTestRemapNode* liveNode = NodeAt(*live, ".");
    EXPECT_EQ(liveNode->outside, beacon);

    // The template has 10 and 1 here, so 42 and 7 in the copy can have come only from the live
    // object.
    liveNode->hp = 42;
    NodeAt(*live, "Body/Gun")->hp = 7;
    // The squad's JSON has no "body" entry, so this reference exists in the live object alone and
    // the copy cannot get it from the template.
    liveNode->named["body"] = NodeAt(*live, "Body");

    GameObject* copy = tw->Instantiate(*live);
    {
        SCOPED_TRACE("the copy of the live object");
        ExpectRefsInside(*copy);
    }
    DataTestRemapNode* node = NodeAt(*copy, ".");
    EXPECT_EQ(node->hp, 42);
    EXPECT_EQ(NodeAt(*copy, "Body/Gun")->hp, 7);
    EXPECT_EQ(node->named.at("body"), NodeAt(*copy, "Body")) << "a ref set at run time follows too";
    // Beacon is not part of the copied hierarchy, so the original and the copy share it.
    EXPECT_EQ(node->outside, beacon) << "another object outside the copy stays";
    EXPECT_EQ(node->prefab, store().Template("other"));
    EXPECT_EQ(node->asset, store().Asset<DataTestRemapAsset>("cfg"));
    // The edit to the live object must not have reached the template, or later instances would
    // start with 42.
    EXPECT_EQ(NodeAt(*store().Template("squad"), ".")->hp, 10) << "the template is untouched";
}

} // namespace engine::test
