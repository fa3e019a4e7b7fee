#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

namespace engine {

// Named physics/render layers (32 slots) and the defined tags.
class ProjectSettings {
public:
    ProjectSettings();

    static constexpr int kLayerCount = 32;
    // -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    void SetLayerName(int layer, std::string name);
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;

    // Layer collision matrix, symmetric; by default every layer collides with every layer.
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    // Bit b is set when `layer` collides with layer b; 0 for a layer out of range.
    std::uint32_t GetLayerCollisionMask(int layer) const;
    // Rises on every change of the matrix, so physics can refilter what it has cached.
    std::uint32_t collisionMatrixVersion() const { return collisionMatrixVersion_; }

    bool IsTagDefined(std::string_view tag) const;
    void DefineTag(std::string tag);
    const std::set<std::string, std::less<>>& tags() const { return tags_; }

private:
    std::array<std::string, kLayerCount> layers_;
    std::set<std::string, std::less<>> tags_;
    std::array<std::uint32_t, kLayerCount> collisionMasks_;
    std::uint32_t collisionMatrixVersion_ = 0;
};

} // namespace engine
