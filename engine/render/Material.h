#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/log/EnumNames.h"
#include "engine/render/Texture.h"

namespace engine {

class LoadContext;

enum class MaterialPropertyType { Float, Color, Vector, VectorArray, Texture };
ENGINE_ENUM_NAMES(MaterialPropertyType, Float, Color, Vector, VectorArray, Texture);

struct MaterialProperty {
    int id = -1;
    MaterialPropertyType type = MaterialPropertyType::Float;
    // Floats in x; colours as (r, g, b, a).
    glm::vec4 value{0.0f};
    std::vector<glm::vec4> array;
    std::shared_ptr<const Texture> texture;
};

// A named effect and the values the game feeds it, one per renderer. Every property the game
// sets is kept, whether or not the backend draws with it (see MaterialLook for the ones it
// does). Names are interned: the int overloads skip the lookup on hot paths.
//
// JSON: {"effect": "Sprites/Default", "floats": {"Flashing": 0}, "colors": {"tint": [1, 0, 0]},
//        "vectors": {"boundUV": [0, 0, 1, 1]}, "vectorArrays": {"srcRects": [[0, 0, 1, 1]]},
//        "textures": {"_NewMask": "sprites/masks/crack.svg"}, "keywords": ["OUTLINE_ON"]}
class Material {
public:
    Material() = default;
    explicit Material(std::string effect) : effect(std::move(effect)) {}

    // The same id for the same name for the whole run.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

    std::string effect = "Sprites/Default";

    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
    void SetFloat(int id, float value);
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetColor(std::string_view name, const Color& value) {
        SetColor(PropertyToID(name), value);
    }
    void SetColor(int id, const Color& value);
    void SetVector(std::string_view name, const glm::vec4& value) {
        SetVector(PropertyToID(name), value);
    }
    void SetVector(int id, const glm::vec4& value);
    void SetVectorArray(std::string_view name, std::span<const glm::vec4> values) {
        SetVectorArray(PropertyToID(name), values);
    }
    void SetVectorArray(int id, std::span<const glm::vec4> values);
    void SetTexture(std::string_view name, std::shared_ptr<const Texture> texture) {
        SetTexture(PropertyToID(name), std::move(texture));
    }
    void SetTexture(int id, std::shared_ptr<const Texture> texture);

    // Absent properties (or properties of another type) read as 0, black, zero, empty, null.
    float GetFloat(std::string_view name) const { return GetFloat(FindId(name)); }
    float GetFloat(int id) const;
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    Color GetColor(std::string_view name) const { return GetColor(FindId(name)); }
    Color GetColor(int id) const;
    glm::vec4 GetVector(std::string_view name) const { return GetVector(FindId(name)); }
    glm::vec4 GetVector(int id) const;
    std::span<const glm::vec4> GetVectorArray(std::string_view name) const {
        return GetVectorArray(FindId(name));
    }
    std::span<const glm::vec4> GetVectorArray(int id) const;
    const Texture* GetTexture(std::string_view name) const { return GetTexture(FindId(name)); }
    const Texture* GetTexture(int id) const;

    bool HasProperty(std::string_view name) const { return Find(FindId(name)) != nullptr; }
    bool HasProperty(int id) const { return Find(id) != nullptr; }
    const MaterialProperty* Find(int id) const;
    std::span<const MaterialProperty> properties() const { return properties_; }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // Interned ids of the enabled keywords, in the order they were enabled.
    std::span<const int> keywords() const { return keywords_; }

    // Rises with every change.
    std::uint32_t version() const { return version_; }

    friend bool operator==(const Material& a, const Material& b);

private:
    // -1 for a name never interned (so lookups of unknown names add nothing).
    static int FindId(std::string_view name);
    MaterialProperty& Slot(int id, MaterialPropertyType type);

    std::vector<MaterialProperty> properties_;
    std::vector<int> keywords_;
    std::uint32_t version_ = 0;
};

void ReadValue(const nlohmann::json& value, Material& out, LoadContext& ctx);

} // namespace engine
