/*
 * Loads project settings, scenes, templates and data assets from JSON files below one root folder.
 * Scenes are built anew on each request, while templates and assets are read once and cached by
 * path. Loading one file may require others, so these loads run inside Guarded, which counts their
 * depth: the outermost one resolves references that had to wait, or on failure removes the
 * templates and assets created since it began. ReadObject and its helpers turn JSON into game
 * objects, with LoadContext tracking the file and pointer for errors. LoadProject should come
 * first, because scenes, tags and layers are checked against what it sets.
 */
#include "engine/data/DataStore.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/DataDocument.h"
#include "engine/data/JsonValue.h"
#include "engine/data/LoadContext.h"

namespace engine {

namespace {

constexpr const char* kLayersFile = "project/layers.json";
constexpr const char* kTagsFile = "project/tags.json";
constexpr const char* kScenesFile = "project/scenes.json";

std::string TemplateFile(std::string_view path) {
    return "templates/" + std::string(path) + ".json";
}

std::string AssetFile(std::string_view path) {
    return "assets/" + std::string(path) + ".json";
}

// Every .json file below root/folder, as a path relative to the folder without ".json", sorted.
// A folder that cannot be listed is a DataError naming it.
std::vector<std::string> JsonFilesUnder(const std::filesystem::path& root, const char* folder) {
    // For the folder "templates", the file templates/ui/button.json gives "ui/button", the form
    // that Template accepts.
    std::vector<std::string> out;
    const std::filesystem::path dir = root / folder;
    std::error_code code;
    // A missing folder counts as an empty one, not as an error.
    if (!std::filesystem::is_directory(dir, code))
        return out;
    for (std::filesystem::recursive_directory_iterator it(dir, code), end; !code && it != end;
         it.increment(code))
        if (std::error_code entry; it->is_regular_file(entry) && it->path().extension() == ".json")
            out.push_back(it->path().lexically_relative(dir).replace_extension().generic_string());
    // An error during the walk ends the loop above through the same code, so a partial list is not
    // returned.
    if (code)
        throw DataError(std::string(folder) + ": cannot be listed: " + code.message());
    // Directories are listed in no particular order; sorting keeps the order of validation, and so
    // of its errors, the same between runs.
    std::sort(out.begin(), out.end());
    return out;
}

// Works on the text alone without touching the disk, so that registered scene files compare equal
// to the paths ValidateAll builds from the folder listing.
std::string NormalFile(const std::string& file) {
    return std::filesystem::path(file).lexically_normal().generic_string();
}

} // namespace

// A {"template": ...} reference met while that template's root did not exist yet.
struct DataStore::DeferredRef {
    // File and pointer are kept so that ResolveDeferred can report a failure at the place of the
    // reference, after the context that read it has gone.
    std::string file;
    std::string pointer;
    std::string templatePath;
    std::string component;
    RefSlot slot;
    // The template file holding the reference; empty for scenes and assets.
    std::string owner;
};

DataStore::DataStore(World& world, std::filesystem::path root)
    : world_(world), root_(std::move(root)) {}

// Defined here because DeferredRef is complete only in this file, and destroying the list of them
// needs the full type.
DataStore::~DataStore() = default;

// Runs one load as part of a possibly nested one. If a scene needs template A and A needs B, the
// depth goes 1, 2, 3; a failure in B passes through all three levels, and only the outermost rolls
// back, removing both A and B. The body's result is held by value, so callers that want a
// reference return a pointer from the body.
template <class F> auto DataStore::Guarded(F&& body) {
    ++loadDepth_;
    try {
        // Resolving happens while the depth is still 1, so an exception from it also reaches the
        // handler below and is rolled back.
        auto result = body();
        if (loadDepth_ == 1)
            ResolveDeferred();
        // The outermost load succeeded: forgetting the names makes its templates and assets
        // permanent, beyond the reach of later rollbacks.
        if (--loadDepth_ == 0) {
            createdTemplates_.clear();
            createdAssets_.clear();
        }
        return result;
    } catch (...) {
        if (--loadDepth_ == 0)
            Rollback();
        throw;
    }
}

void DataStore::ResolveDeferred() {
    // Every template of the load has its root by now, so nothing defers again.
    const std::vector<DeferredRef> pending = std::move(deferred_);
    deferred_.clear();
    for (const DeferredRef& d : pending) {
        LoadContext ctx(*this, d.file);
        // The lookup cannot miss: ReadTemplateRef registered the entry before deferring, and
        // entries are erased only by Rollback.
        GameObject* root = templates_.find(d.templatePath)->second.root.get();
        const std::string described = "template '" + d.templatePath + "'";
        if (!root)
            ctx.FailAt(d.pointer, described + " has no root");
        ctx.AssignTarget(d.slot, *root, d.component, d.pointer, described);
        // Undoes the count made in ReadTemplateRef. At zero, ReadInstance may copy the owning
        // template.
        if (!d.owner.empty())
            --templates_.find(d.owner)->second.waitingRefs;
    }
}

void DataStore::Rollback() {
    // Dropped first, because the slots belong to objects that may be destroyed below.
    deferred_.clear();
    for (auto it = createdTemplates_.rbegin(); it != createdTemplates_.rend(); ++it)
        templates_.erase(*it);
    for (auto it = createdAssets_.rbegin(); it != createdAssets_.rend(); ++it)
        assets_.erase(*it);
    createdTemplates_.clear();
    createdAssets_.clear();
}

// --- Files and the project --------------------------------------------------------------------

nlohmann::json DataStore::ReadFile(const LoadContext& ctx) const {
    return ReadDataDocument(root_, ctx);
}

// Runs before anything is registered, so a bad path leaves no entry behind. With a context the
// error is placed at the reference that asked for the file; without one, as for direct calls to
// Template or Asset, it stands alone.
void DataStore::CheckSource(std::string_view kind, std::string_view path, const std::string& file,
                            const LoadContext* from) const {
    std::string problem;
    // The form is checked before the disk is touched, so a path with ".." is refused without
    // looking outside the data folder.
    if (!IsDataPath(path)) {
        problem = "invalid " + std::string(kind) + " path '" + std::string(path) + "'";
    } else if (const std::optional<std::string> missing = DataFileProblem(root_ / file)) {
        // Gives "no template 'a' (templates/a.json not found)" for a missing file and
        // "(templates/a.json: not a regular file)" for a folder of that name.
        problem = "no " + std::string(kind) + " '" + std::string(path) + "' (" + file +
                  (*missing == kFileNotFound ? " " : ": ") + *missing + ")";
    } else {
        return;
    }
    if (from)
        from->Fail(problem);
    throw DataError(problem);
}

void DataStore::LoadProject() {
    // Everything is checked before anything is applied.
    std::map<int, std::string> layers;
    // Bit b of collisions[a]: layers a and b collide.
    std::array<std::uint32_t, ProjectSettings::kLayerCount> collisions;
    // Without a "collisions" member each layer collides with all others and with itself.
    collisions.fill(~0u);
    // Outlives the first block because the second reads "collisions" from it, which can be checked
    // only once the layer names are known.
    nlohmann::json layersDoc;
    {
        LoadContext ctx(*this, kLayersFile);
        layersDoc = ReadFile(ctx);
        const nlohmann::json& doc = layersDoc;
        ExpectObject(doc, ctx);
        RejectUnknownKeys(doc, {"layers", "collisions"}, ctx);
        if (!ReadMember(doc, "layers", layers, ctx))
            ctx.Fail("missing \"layers\"");
        auto at = ctx.Push("layers");
        // The views point into layers, which must not change while the set is in use.
        std::set<std::string_view> names;
        for (const auto& [layer, name] : layers) {
            auto key = ctx.Push(std::to_string(layer));
            if (layer < 0 || layer >= ProjectSettings::kLayerCount)
                ctx.Fail("layer " + std::to_string(layer) + " is out of range 0-31");
            if (name.empty())
                ctx.Fail("empty layer name");
            if (!names.insert(name).second)
                ctx.Fail("layer name '" + name + "' is used twice");
        }
    }
    {
        // A layer with an entry collides with the layers it lists and those that list it;
        // layers without an entry collide with each other.
        LoadContext ctx(*this, kLayersFile);
        std::map<std::string, std::vector<std::string>> listed;
        if (ReadMember(layersDoc, "collisions", listed, ctx)) {
            auto at = ctx.Push("collisions");
            // Fail does not return, so the lambda needs no value for an unknown name.
            const auto layerOf = [&](const std::string& name) {
                for (const auto& [index, layerName] : layers)
                    if (layerName == name)
                        return index;
                ctx.Fail("unknown layer '" + name + "'");
            };
            std::uint32_t keys = 0;
            std::array<std::uint32_t, ProjectSettings::kLayerCount> pairs{};
            for (const auto& [name, others] : listed) {
                auto key = ctx.Push(name);
                const int a = layerOf(name);
                // The shift is within the 32 bits, since the layer numbers were range-checked
                // above.
                keys |= 1u << a;
                for (std::size_t i = 0; i < others.size(); ++i) {
                    auto item = ctx.Push(i);
                    const int b = layerOf(others[i]);
                    // Both directions are set, which keeps the table symmetric even if only one of
                    // the two layers lists the other. A layer with an entry collides with itself
                    // only if it lists itself.
                    pairs[static_cast<std::size_t>(a)] |= 1u << b;
                    pairs[static_cast<std::size_t>(b)] |= 1u << a;
                }
            }
            // With layers 0, 1 and 2 and one entry in which 1 lists 2, keys is binary 010. Layer 0
            // then gets all layers but 1, layer 1 gets just 2, and layer 2 gets 1 from its pair
            // and the others from ~keys.
            for (std::size_t a = 0; a < collisions.size(); ++a)
                collisions[a] = pairs[a] | ((keys >> a) & 1u ? 0u : ~keys);
        }
    }
    std::vector<std::string> tags;
    {
        LoadContext ctx(*this, kTagsFile);
        const nlohmann::json doc = ReadFile(ctx);
        ExpectObject(doc, ctx);
        RejectUnknownKeys(doc, {"tags"}, ctx);
        if (!ReadMember(doc, "tags", tags, ctx))
            ctx.Fail("missing \"tags\"");
        auto at = ctx.Push("tags");
        std::set<std::string_view> seen;
        for (std::size_t i = 0; i < tags.size(); ++i) {
            auto item = ctx.Push(i);
            if (tags[i].empty())
                ctx.Fail("empty tag");
            if (!seen.insert(tags[i]).second)
                ctx.Fail("tag '" + tags[i] + "' is listed twice");
        }
    }
    // The transparent comparison allows lookups by string_view without building a string.
    std::map<std::string, std::string, std::less<>> scenes;
    std::string boot;
    {
        LoadContext ctx(*this, kScenesFile);
        const nlohmann::json doc = ReadFile(ctx);
        ExpectObject(doc, ctx);
        RejectUnknownKeys(doc, {"scenes", "boot"}, ctx);
        if (!ReadMember(doc, "scenes", scenes, ctx))
            ctx.Fail("missing \"scenes\"");
        {
            auto at = ctx.Push("scenes");
            for (const auto& [name, file] : scenes) {
                auto key = ctx.Push(name);
                if (file.empty())
                    ctx.Fail("empty file name");
                // The registry names files of the data folder, never one outside it.
                if (!IsDataPath(file))
                    ctx.Fail("invalid scene file '" + file + "'");
            }
        }
        // A boot scene is optional here; if it is left out, the name stays empty and bootScene()
        // throws when asked for it.
        if (ReadMember(doc, "boot", boot, ctx) && !scenes.contains(boot)) {
            auto at = ctx.Push("boot");
            ctx.Fail("no scene named '" + boot + "' in \"scenes\"");
        }
    }

    // All checks on the files are done by this point, so a data error above leaves settings and
    // scenes as they were.
    ProjectSettings& settings = world_.settings();
    for (int i = 0; i < ProjectSettings::kLayerCount; ++i) {
        const auto it = layers.find(i);
        // Layers not in the file are given an empty name, which clears names left from an earlier
        // load.
        settings.SetLayerName(i, it == layers.end() ? std::string() : it->second);
        // Starting at i visits each pair once and includes a layer with itself; the table is
        // symmetric, so the other half holds nothing new. A clear bit means that the pair is
        // ignored.
        for (int k = i; k < ProjectSettings::kLayerCount; ++k)
            settings.IgnoreLayerCollision(i, k,
                                          (collisions[static_cast<std::size_t>(i)] >> k & 1u) == 0);
    }
    for (std::string& tag : tags)
        settings.DefineTag(std::move(tag));
    scenes_ = std::move(scenes);
    bootScene_ = std::move(boot);
}

const std::string& DataStore::bootScene() const {
    if (bootScene_.empty())
        throw DataError(std::string(kScenesFile) + ": /boot: no boot scene is set");
    return bootScene_;
}

// --- Scenes -----------------------------------------------------------------------------------

bool DataStore::HasScene(std::string_view name) const {
    return scenes_.contains(name);
}

// An unknown name or an unusable file is reported against the registry entry in the scenes file,
// as that is where the name or file is given. The file itself is opened in BuildSceneFile.
std::vector<std::unique_ptr<GameObject>> DataStore::BuildScene(World& world,
                                                               std::string_view name) {
    const auto it = scenes_.find(name);
    const std::optional<std::string> problem =
        it == scenes_.end() ? std::nullopt : DataFileProblem(root_ / it->second);
    if (it == scenes_.end() || problem) {
        LoadContext ctx(*this, kScenesFile);
        auto at = ctx.Push("scenes");
        if (it == scenes_.end())
            ctx.Fail("no scene named '" + std::string(name) + "'");
        auto key = ctx.Push(name);
        ctx.Fail("scene file '" + it->second +
                 (*problem == kFileNotFound ? "' not found" : "': " + *problem));
    }
    return BuildSceneFile(world, it->second);
}

std::vector<std::unique_ptr<GameObject>> DataStore::BuildSceneFile(World& world,
                                                                   const std::string& file) {
    // The roots belong to the vector until they are returned, so a failure partway destroys what
    // was built so far.
    return Guarded([&] {
        std::vector<std::unique_ptr<GameObject>> roots;
        LoadContext ctx(*this, file);
        const nlohmann::json doc = ReadFile(ctx);
        ExpectObject(doc, ctx);
        RejectUnknownKeys(doc, {"objects"}, ctx);
        if (const auto objects = doc.find("objects"); objects != doc.end()) {
            auto at = ctx.Push("objects");
            ExpectArray(*objects, ctx);
            // Growing the vector moves the owning pointers but not the objects, so the references
            // handed out stay valid.
            const Adopt adopt = [&roots](std::unique_ptr<GameObject> root) -> GameObject& {
                roots.push_back(std::move(root));
                return *roots.back();
            };
            for (std::size_t i = 0; i < objects->size(); ++i) {
                auto item = ctx.Push(i);
                ReadObject((*objects)[i], ctx, world, adopt);
            }
        }
        std::vector<GameObject*> rootObjects;
        for (const auto& root : roots)
            rootObjects.push_back(root.get());
        // Runs after the last object is read, so a path may lead to an object that comes later in
        // the file.
        ctx.ResolvePathRefs(rootObjects);
        return roots;
    });
}

// --- Objects ----------------------------------------------------------------------------------

GameObject& DataStore::ReadObject(const nlohmann::json& value, LoadContext& ctx, World& world,
                                  const Adopt& adopt) {
    // A "template" key selects ReadInstance, which accepts a different set of keys: an instance
    // takes "overrides" where a plain object takes "components". The adopt callback decides who
    // owns the new object, be it a scene's root list, a template entry or a parent transform.
    ExpectObject(value, ctx);
    if (value.contains("template"))
        return ReadInstance(value, ctx, world, adopt);
    RejectUnknownKeys(
        value, {"name", "tag", "layer", "active", "transform", "components", "children"}, ctx);
    std::string name = "GameObject";
    ReadMember(value, "name", name, ctx);
    // Adopted before its contents are read: a template's root is reachable from the start.
    GameObject& object = adopt(world.CreateDetached(std::move(name)));
    ReadObjectSettings(value, object, ctx);
    ReadComponents(value, object, ctx);
    ReadChildren(value, object, ctx, world);
    return object;
}

GameObject& DataStore::ReadInstance(const nlohmann::json& value, LoadContext& ctx, World& world,
                                    const Adopt& adopt) {
    // Copies a finished template and then applies the instance's own settings, overrides and extra
    // children to the copy, leaving the template untouched.
    RejectUnknownKeys(
        value, {"template", "name", "tag", "layer", "active", "transform", "overrides", "children"},
        ctx);
    std::string path;
    ReadMember(value, "template", path, ctx);
    const GameObject* original = nullptr;
    {
        auto at = ctx.Push("template");
        const TemplateEntry& entry = RequireTemplate(path, &ctx);
        // An entry that is registered but not complete is still being read further up the call
        // stack, so copying it here would mean that the template contains itself.
        if (!entry.complete)
            ctx.Fail("template '" + path + "' is still being read: it contains itself");
        // A copy made now would duplicate a reference that is not filled in yet, and
        // ResolveDeferred would later fill only the template's own slot.
        if (entry.waitingRefs > 0)
            ctx.Fail("template '" + path +
                     "' cannot be copied yet: it refers to a template whose root is built from it");
        original = entry.root.get();
    }
    std::unique_ptr<GameObject> copy = world.CloneDetached(*original);
    if (std::string name; ReadMember(value, "name", name, ctx))
        copy->SetName(std::move(name));
    GameObject& object = adopt(std::move(copy));
    ReadObjectSettings(value, object, ctx);
    // Applied before the children are read, so the override paths look among the template's own
    // objects and not those this instance adds.
    if (const auto overrides = value.find("overrides"); overrides != value.end()) {
        auto at = ctx.Push("overrides");
        ReadOverrides(*overrides, object, path, ctx);
    }
    // These join the children copied from the template.
    ReadChildren(value, object, ctx, world);
    return object;
}

void DataStore::ReadObjectSettings(const nlohmann::json& value, GameObject& object,
                                   LoadContext& ctx) {
    // Keys that are absent leave the object as it is, so an instance keeps its template's tag,
    // layer, active state and pose unless it states its own.
    const ProjectSettings& settings = object.world().settings();
    if (std::string tag; ReadMember(value, "tag", tag, ctx)) {
        if (!settings.IsTagDefined(tag)) {
            auto at = ctx.Push("tag");
            ctx.Fail("undefined tag '" + tag + "' (tags are listed in " + kTagsFile + ")");
        }
        object.SetTag(std::move(tag));
    }
    if (const auto it = value.find("layer"); it != value.end()) {
        auto at = ctx.Push("layer");
        int layer = -1;
        // A layer may be given by name or by number. The name is looked up in the settings, so
        // LoadProject must have run; the number just has to lie in 0 to 31.
        if (it->is_string()) {
            layer = settings.NameToLayer(it->get_ref<const std::string&>());
            if (layer < 0)
                ctx.Fail("unknown layer '" + it->get<std::string>() + "' (layers are named in " +
                         kLayersFile + ")");
        } else {
            ReadValue(*it, layer, ctx);
            if (layer < 0 || layer >= ProjectSettings::kLayerCount)
                ctx.Fail("layer " + std::to_string(layer) + " is out of range 0-31");
        }
        object.SetLayer(layer);
    }
    if (bool active = true; ReadMember(value, "active", active, ctx))
        object.SetActive(active);
    if (const auto it = value.find("transform"); it != value.end()) {
        auto at = ctx.Push("transform");
        ExpectObject(*it, ctx);
        RejectUnknownKeys(*it, {"position", "rotation", "scale"}, ctx);
        // The whole pose is replaced: keys left out take their defaults.
        glm::vec3 position(0.0f);
        float rotation = 0.0f;
        glm::vec3 scale(1.0f);
        ReadMember(*it, "position", position, ctx);
        ReadMember(*it, "rotation", rotation, ctx);
        // A flat [x, y] scale keeps depth 1, not the 0 a flat position gets.
        if (ReadMember(*it, "scale", scale, ctx) && it->at("scale").size() == 2)
            scale.z = 1.0f;
        Transform& transform = object.transform();
        transform.SetLocalPosition(position);
        transform.SetLocalEulerZ(rotation);
        transform.SetLocalScale(scale);
    }
}

void DataStore::ReadComponents(const nlohmann::json& value, GameObject& object, LoadContext& ctx) {
    const auto list = value.find("components");
    if (list == value.end())
        return;
    auto at = ctx.Push("components");
    ExpectArray(*list, ctx);
    // Every component exists before any field is read, so a reference read meanwhile (from
    // this file or, through a template reference, from another one) already finds it.
    std::vector<Component*> added;
    // Position i in this list matches entry i of the JSON array, which the second loop relies on.
    added.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        auto item = ctx.Push(i);
        const nlohmann::json& entry = (*list)[i];
        ExpectObject(entry, ctx);
        std::string typeName;
        if (!ReadMember(entry, "type", typeName, ctx))
            ctx.Fail("a component needs a \"type\"");
        // Stays pushed until the end of the round, so the failures below point at the "type" value
        // and not at the whole entry.
        auto type = ctx.Push("type");
        const TypeInfo& info = ctx.ComponentType(typeName);
        // Each object has its Transform already, and ReadObjectSettings fills it in.
        if (&info == &Transform::StaticType())
            ctx.Fail("the Transform is written as the object's \"transform\"");
        if (!info.create)
            ctx.Fail("'" + typeName + "' cannot be created (it is abstract)");
        added.push_back(object.AddComponent(info));
    }
    // While fields are read, the context's holder is the object that owns the component. The
    // previous one is put back for the caller; after an exception the load is abandoned, so that
    // path does not restore it.
    GameObject* previous = ctx.holder();
    ctx.SetHolder(&object);
    for (std::size_t i = 0; i < added.size(); ++i) {
        auto item = ctx.Push(i);
        // "type" was consumed above and is not a field of the component, so it is passed as a key
        // to accept besides the fields.
        ReadFields(added[i]->type(), static_cast<Object*>(added[i]), (*list)[i], ctx, {"type"});
    }
    ctx.SetHolder(previous);
}

void DataStore::ReadOverrides(const nlohmann::json& value, GameObject& object,
                              std::string_view path, LoadContext& ctx) {
    ExpectObject(value, ctx);
    GameObject* previous = ctx.holder();
    // The outer keys are paths from the instance's root and the inner keys component types:
    // {"Arm/Hand": {"Sprite": {...}}} sets fields of the Sprite on the object Hand below Arm.
    for (const auto& [childPath, components] : value.items()) {
        auto at = ctx.Push(childPath);
        Transform* found = object.transform().Find(childPath);
        if (!found)
            ctx.Fail("no object '" + childPath + "' in template '" + std::string(path) + "'");
        GameObject& target = found->gameObject();
        ExpectObject(components, ctx);
        ctx.SetHolder(&target);
        for (const auto& [typeName, fields] : components.items()) {
            auto type = ctx.Push(typeName);
            // Overrides change components that exist; a type the object lacks is an error and is
            // not added.
            Component* component = LoadContext::ComponentOf(target, ctx.ComponentType(typeName));
            if (!component)
                ctx.Fail("'" + childPath + "' has no " + typeName);
            ReadFields(component->type(), static_cast<Object*>(component), fields, ctx);
        }
    }
    ctx.SetHolder(previous);
}

void DataStore::ReadChildren(const nlohmann::json& value, GameObject& object, LoadContext& ctx,
                             World& world) {
    const auto list = value.find("children");
    if (list == value.end())
        return;
    auto at = ctx.Push("children");
    ExpectArray(*list, ctx);
    // Each child is attached to its parent before its own contents are read. No scene is passed,
    // since the parent is still being built outside one.
    const Adopt adopt = [&world, &object](std::unique_ptr<GameObject> child) -> GameObject& {
        return *world.Attach(std::move(child), nullptr, &object.transform());
    };
    for (std::size_t i = 0; i < list->size(); ++i) {
        auto item = ctx.Push(i);
        // Recursion through nested children is bounded, because ParseDataDocument refuses
        // documents nested deeper than kMaxDataNesting.
        ReadObject((*list)[i], ctx, world, adopt);
    }
}

// --- Templates and assets ---------------------------------------------------------------------

DataStore::TemplateEntry& DataStore::RequireTemplate(std::string_view path,
                                                     const LoadContext* from) {
    // The entry found may still be in the middle of being read, perhaps without a root, so callers
    // inside a load check complete, waitingRefs or root before using it.
    if (const auto it = templates_.find(path); it != templates_.end())
        return it->second;
    const std::string file = TemplateFile(path);
    CheckSource("template", path, file, from);
    return *Guarded([&] {
        // Registered before its contents are read, so references back to it find its root.
        const auto it = templates_.try_emplace(std::string(path)).first;
        TemplateEntry& entry = it->second;
        // Noted before the file is read, so that Rollback also removes an entry left half built by
        // a failure.
        createdTemplates_.push_back(it->first);
        LoadContext ctx(*this, file);
        // Marks references read through this context as belonging to this template;
        // ReadTemplateRef uses it to count the ones that wait.
        ctx.templatePath_ = it->first;
        const nlohmann::json doc = ReadFile(ctx);
        ReadObject(doc, ctx, world_, [&entry](std::unique_ptr<GameObject> root) -> GameObject& {
            entry.root = std::move(root);
            return *entry.root;
        });
        GameObject* root = entry.root.get();
        ctx.ResolvePathRefs({&root, 1});
        // Set only after the path references are resolved, so that copies are made from a template
        // whose references within the file are filled in. References to other templates may still
        // be waiting, which waitingRefs tracks.
        entry.complete = true;
        return &entry;
    });
}

// Follows the same pattern as RequireTemplate: cache, check, then a guarded read. An asset found
// in the cache may still be having its fields read when assets refer to each other.
DataAsset& DataStore::RequireAsset(std::string_view path, const LoadContext* from) {
    if (const auto it = assets_.find(path); it != assets_.end())
        return *it->second;
    const std::string file = AssetFile(path);
    CheckSource("asset", path, file, from);
    return *Guarded([&] {
        LoadContext ctx(*this, file);
        const nlohmann::json doc = ReadFile(ctx);
        ExpectObject(doc, ctx);
        std::string typeName;
        if (!ReadMember(doc, "type", typeName, ctx))
            ctx.Fail("a data asset needs a \"type\"");
        const TypeInfo* type = TypeRegistry::Find(typeName);
        {
            auto at = ctx.Push("type");
            if (!type)
                ctx.Fail("unknown data asset type '" + typeName + "'");
            if (type->kind != TypeKind::Asset)
                ctx.Fail("'" + typeName + "' is not a data asset type");
            if (!type->create)
                ctx.Fail("'" + typeName + "' cannot be created (it is abstract)");
        }
        // The default name is the last part of the path: "items/sword" gives "sword". Without a
        // slash, rfind returns npos, adding 1 wraps to 0 and the whole path is used.
        std::string name(path.substr(path.rfind('/') + 1));
        ReadMember(doc, "name", name, ctx);
        // The cast relies on the kind check above, which has ensured that the type is an asset
        // type. Ownership passes straight from the created object to the new pointer.
        std::unique_ptr<DataAsset> made(static_cast<DataAsset*>(type->create().release()));
        made->SetName(std::move(name));
        // Taken before made is moved into the map, after which made is empty.
        DataAsset* asset = made.get();
        // Registered before its fields are read, so assets may refer to each other in a cycle.
        const auto it = assets_.emplace(std::string(path), std::move(made)).first;
        createdAssets_.push_back(it->first);
        ReadFields(*type, static_cast<Object*>(asset), doc, ctx, {"type", "name"});
        return asset;
    });
}

// The store keeps ownership of the root. It is the template itself and not a copy, so changes to
// it would show in instances made later.
GameObject* DataStore::Template(std::string_view path) {
    return RequireTemplate(path, nullptr).root.get();
}

DataAsset* DataStore::Asset(std::string_view path) {
    return &RequireAsset(path, nullptr);
}

// The error is placed in the asset's own file, at its "type", and not at the code or file that
// asked for it.
void DataStore::FailAssetType(std::string_view path, const DataAsset& asset,
                              std::string_view wanted) const {
    throw DataError(AssetFile(path) + ": /type: '" + asset.type().name + "' is not a " +
                    std::string(wanted));
}

// Refers to the template's own root, not to a copy. A root can be absent when A is an instance of
// B, B refers to C and C refers to A: A gets its root only after B is finished, so C's reference
// is deferred and C's waitingRefs becomes 1. B can still be copied into A, and the end of the load
// fills C's slot.
void DataStore::ReadTemplateRef(std::string_view path, std::string_view component,
                                const RefSlot& slot, LoadContext& ctx) {
    TemplateEntry& entry = RequireTemplate(path, &ctx);
    if (entry.root) {
        ctx.AssignTarget(slot, *entry.root, component, ctx.pointer(),
                         "template '" + std::string(path) + "'");
        return;
    }
    // Its root is a copy of a template still being read: resolved at the end of the load.
    deferred_.push_back({ctx.file(), ctx.pointer(), std::string(path), std::string(component), slot,
                         ctx.templatePath_});
    // Scenes and assets have an empty templatePath_ and are not copied by ReadInstance, so nothing
    // needs to be counted for them.
    if (!ctx.templatePath_.empty())
        ++templates_.find(ctx.templatePath_)->second.waitingRefs;
}

void DataStore::ReadAssetRef(std::string_view path, const RefSlot& slot, LoadContext& ctx) {
    // The asset may still be having its fields read, but its address is final, which is enough to
    // assign the reference and to allow cycles.
    DataAsset& asset = RequireAsset(path, &ctx);
    ctx.Assign(slot, &asset, ctx.pointer(), "asset '" + std::string(path) + "'");
}

// --- Validation -------------------------------------------------------------------------------

void DataStore::ValidateAll() {
    // Each load runs on its own and its DataError is collected, so one run reports the problems of
    // many files. Other exception types are not caught and end the validation.
    std::vector<std::string> errors;
    const auto check = [&errors](const auto& load) {
        try {
            load();
        } catch (const DataError& e) {
            errors.emplace_back(e.what());
        }
    };
    // Runs first because the scene list, tags and layers checked below come from it. If it fails,
    // the remaining checks use the settings and scenes already in place.
    check([&] { LoadProject(); });
    std::set<std::string> registered;
    for (const auto& scene : scenes_) {
        registered.insert(NormalFile(scene.second));
        // The built objects are discarded at once, but templates and assets loaded on the way stay
        // cached.
        check([&] { BuildScene(world_, scene.first); });
    }
    for (const std::string& path : JsonFilesUnder(root_, "scenes")) {
        const std::string file = "scenes/" + path + ".json";
        // Scene files that the registry does not mention are checked too; registered ones were
        // built above and are skipped.
        if (!registered.contains(file))
            check([&] { BuildSceneFile(world_, file); });
    }
    // A template that a scene loaded successfully comes from the cache here. One that failed was
    // rolled back and is read again, so the same problem can appear more than once in the list.
    for (const std::string& path : JsonFilesUnder(root_, "templates"))
        check([&] { Template(path); });
    for (const std::string& path : JsonFilesUnder(root_, "assets"))
        check([&] { Asset(path); });
    if (errors.empty())
        return;
    // The number is that of failed loads, and each message follows on a line of its own.
    std::string text = std::to_string(errors.size()) + " data error(s):";
    for (const std::string& e : errors)
        text += "\n" + e;
    throw DataError(text);
}

} // namespace engine
