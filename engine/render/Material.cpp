/*
 * Stores a material's properties and keywords under integer ids drawn from one name table shared
 * by all materials. Setters given a name intern it, then go through Slot, which finds or creates
 * the entry and raises the version. Getters given a name only look it up, then check the stored
 * type before returning a value. The JSON reader fills a fresh material through the same setters,
 * so loaded materials and those built in code end up in the same form.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "engine/data/JsonValue.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

// With `is_transparent` here and on std::equal_to<>, the map can be searched by string_view
// without building a std::string. Hashing through string_view gives a stored string and an equal
// view the same hash.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// `ids` maps a name to its index in `names`, so the two must grow together. Entries are only
// added, never removed, which keeps every id handed out valid.
struct PropertyNames {
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> ids;
    std::deque<std::string> names; // deque: names handed out by reference stay put
};

// A function-local static is built on first use, so interning works even from another file's
// static initialiser.
PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

} // namespace

int Material::PropertyToID(std::string_view name) {
    PropertyNames& table = Names();
    if (auto it = table.ids.find(name); it != table.ids.end())
        return it->second;
    // The id is the number of names so far, taken before the new one is added: the first name gets
    // 0, the next 1.
    const int id = static_cast<int>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(table.names.back(), id);
    return id;
}

const std::string& Material::PropertyName(int id) {
    // The return type is a reference, so an unknown id needs a string that outlives the call.
    static const std::string none;
    const PropertyNames& table = Names();
    if (id < 0 || static_cast<std::size_t>(id) >= table.names.size())
        return none;
    return table.names[static_cast<std::size_t>(id)];
}

int Material::FindId(std::string_view name) {
    const PropertyNames& table = Names();
    auto it = table.ids.find(name);
    return it == table.ids.end() ? -1 : it->second;
}

// A linear search. The result points into `properties_`, so adding a property can leave it
// dangling. The -1 that FindId gives for an unknown name is turned away first.
const MaterialProperty* Material::Find(int id) const {
    if (id < 0)
        return nullptr;
    for (const MaterialProperty& p : properties_)
        if (p.id == id)
            return &p;
    return nullptr;
}

// Returns the entry for a setter to fill, adding it if absent. The version rises on each call,
// even when the value about to be written equals the old one.
MaterialProperty& Material::Slot(int id, MaterialPropertyType type) {
    ++version_;
    // Casting const away is sound because this method is itself non-const.
    MaterialProperty* slot = const_cast<MaterialProperty*>(Find(id));
    if (!slot) {
        slot = &properties_.emplace_back();
        slot->id = id;
    }
    // A change of type wipes the old contents: a slot going from Texture to Float releases its
    // texture, and no leftovers can upset operator==. A newly added slot is already blank, so a
    // Float one skips this.
    if (slot->type != type) {
        slot->type = type;
        slot->value = glm::vec4(0.0f);
        slot->array.clear();
        slot->texture.reset();
    }
    return *slot;
}

void Material::SetFloat(int id, float value) {
    Slot(id, MaterialPropertyType::Float).value.x = value;
}

void Material::SetColor(int id, const Color& value) {
    Slot(id, MaterialPropertyType::Color).value = value.vec4();
}

void Material::SetVector(int id, const glm::vec4& value) {
    Slot(id, MaterialPropertyType::Vector).value = value;
}

void Material::SetVectorArray(int id, std::span<const glm::vec4> values) {
    Slot(id, MaterialPropertyType::VectorArray).array.assign(values.begin(), values.end());
}

void Material::SetTexture(int id, std::shared_ptr<const Texture> texture) {
    Slot(id, MaterialPropertyType::Texture).texture = std::move(texture);
}

float Material::GetFloat(int id) const {
    const MaterialProperty* p = Find(id);
    return p && p->type == MaterialPropertyType::Float ? p->value.x : 0.0f;
}

Color Material::GetColor(int id) const {
    const MaterialProperty* p = Find(id);
    return p && p->type == MaterialPropertyType::Color ? Color(p->value) : Color::black;
}

// Colours also live in `value`, but one set through SetColor still reads as zero here, because the
// type must match exactly.
glm::vec4 Material::GetVector(int id) const {
    const MaterialProperty* p = Find(id);
    return p && p->type == MaterialPropertyType::Vector ? p->value : glm::vec4(0.0f);
}

std::span<const glm::vec4> Material::GetVectorArray(int id) const {
    const MaterialProperty* p = Find(id);
    if (!p || p->type != MaterialPropertyType::VectorArray)
        return {};
    // The span views the slot's own storage, so setting this property again may invalidate it.
    return p->array;
}

const Texture* Material::GetTexture(int id) const {
    const MaterialProperty* p = Find(id);
    return p && p->type == MaterialPropertyType::Texture ? p->texture.get() : nullptr;
}

void Material::EnableKeyword(std::string_view keyword) {
    const int id = PropertyToID(keyword);
    // A keyword that is already on keeps its place in the order and leaves the version alone.
    if (std::find(keywords_.begin(), keywords_.end(), id) != keywords_.end())
        return;
    keywords_.push_back(id);
    ++version_;
}

void Material::DisableKeyword(std::string_view keyword) {
    // An unknown keyword gives -1, which is never in the list since ids start at 0, so nothing is
    // erased and the version stays put.
    const int id = FindId(keyword);
    if (std::erase(keywords_, id) > 0)
        ++version_;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    const int id = FindId(keyword);
    return id >= 0 && std::find(keywords_.begin(), keywords_.end(), id) != keywords_.end();
}

// Property order doesn't matter: Slot keeps one entry per id, so with equal counts it is enough to
// find each of a's properties in b. Keyword order does matter, so enabling A then B differs from B
// then A. Textures compare by pointer, and the version is left out.
bool operator==(const Material& a, const Material& b) {
    if (a.effect != b.effect || a.properties_.size() != b.properties_.size() ||
        a.keywords_ != b.keywords_)
        return false;
    for (const MaterialProperty& p : a.properties_) {
        const MaterialProperty* q = b.Find(p.id);
        if (!q || q->type != p.type || q->value != p.value || q->array != p.array ||
            q->texture != p.texture)
            return false;
    }
    return true;
}

namespace {

// A texture slot holds a sprite's picture, or a new render target when given a size.
std::shared_ptr<const Texture> ReadTexture(const nlohmann::json& value, LoadContext& ctx) {
    // Null still creates the property, just with no texture, so HasProperty is true for it.
    if (value.is_null())
        return nullptr;
    // The "width" key alone decides; any other value, including an object without it, is read as a
    // sprite.
    if (value.is_object() && value.contains("width")) {
        std::shared_ptr<RenderTexture> target;
        ReadValue(value, target, ctx);
        return target;
    }
    Sprite sprite;
    ReadValue(value, sprite, ctx);
    return sprite.sharedAsset();
}

} // namespace

void ReadValue(const nlohmann::json& value, Material& out, LoadContext& ctx) {
    ExpectObject(value, ctx);
    RejectUnknownKeys(
        value, {"effect", "floats", "colors", "vectors", "vectorArrays", "textures", "keywords"},
        ctx);
    // Built separately and moved into `out` at the end, so properties `out` held before don't
    // linger.
    Material material;
    ReadMember(value, "effect", material.effect, ctx);
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, glm::vec4> vectors;
    std::map<std::string, std::vector<glm::vec4>> arrays;
    std::vector<std::string> keywords;
    ReadMember(value, "floats", floats, ctx);
    ReadMember(value, "colors", colors, ctx);
    ReadMember(value, "vectors", vectors, ctx);
    ReadMember(value, "vectorArrays", arrays, ctx);
    ReadMember(value, "keywords", keywords, ctx);
    // The groups are applied in a fixed order and a later one retypes the slot: a name under both
    // "floats" and "colors" ends up a colour, and one under "textures" wins over all the others.
    for (const auto& [name, v] : floats)
        material.SetFloat(name, v);
    for (const auto& [name, v] : colors)
        material.SetColor(name, v);
    for (const auto& [name, v] : vectors)
        material.SetVector(name, v);
    for (const auto& [name, v] : arrays)
        material.SetVectorArray(name, v);
    for (const auto& keyword : keywords)
        material.EnableKeyword(keyword);
    if (const auto it = value.find("textures"); it != value.end()) {
        auto at = ctx.Push("textures");
        ExpectObject(*it, ctx);
        for (const auto& [name, item] : it->items()) {
            auto itemAt = ctx.Push(name);
            material.SetTexture(name, ReadTexture(item, ctx));
        }
    }
    out = std::move(material);
}

} // namespace engine
