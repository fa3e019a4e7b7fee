/*
 * Holds the layer names, the layer collision matrix and the tag set. Names turn into layer
 * indices, and an index is both a row of the matrix and a bit position in masks. Out-of-range
 * layers are tolerated throughout: setters ignore them and queries answer as if nothing collides.
 */
#include "engine/core/ProjectSettings.h"

namespace engine {

ProjectSettings::ProjectSettings() {
    layers_[0] = "Default";
    collisionMasks_.fill(~0u);
    for (const char* tag :
         {"Untagged", "MainCamera", "Player", "Respawn", "Finish", "EditorOnly", "GameController"})
        tags_.insert(tag);
}

int ProjectSettings::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty())
        return -1;
    // When two layers share a name, the lowest index wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (layers_[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

const std::string& ProjectSettings::LayerToName(int layer) const {
    static const std::string none;
    if (layer < 0 || layer >= kLayerCount)
        return none;
    return layers_[static_cast<std::size_t>(layer)];
}

void ProjectSettings::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < kLayerCount)
        layers_[static_cast<std::size_t>(layer)] = std::move(name);
}

std::uint32_t ProjectSettings::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    // Unknown names add no bit; names on layers 0 and 3 give 0b1001.
    for (auto name : names)
        if (int layer = NameToLayer(name); layer >= 0)
            mask |= 1u << layer;
    return mask;
}

bool ProjectSettings::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount)
        return true;
    return (collisionMasks_[static_cast<std::size_t>(layerA)] & (1u << layerB)) == 0;
}

void ProjectSettings::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount)
        return;
    // Both rows change to keep the matrix symmetric: ignoring 2 and 5 clears bit 5 of row 2 and
    // bit 2 of row 5.
    auto& a = collisionMasks_[static_cast<std::size_t>(layerA)];
    auto& b = collisionMasks_[static_cast<std::size_t>(layerB)];
    if (ignore) {
        a &= ~(1u << layerB);
        b &= ~(1u << layerA);
    } else {
        a |= 1u << layerB;
        b |= 1u << layerA;
    }
    // Rises even if the pair was already in the requested state.
    ++collisionMatrixVersion_;
}

std::uint32_t ProjectSettings::GetLayerCollisionMask(int layer) const {
    if (layer < 0 || layer >= kLayerCount)
        return 0;
    return collisionMasks_[static_cast<std::size_t>(layer)];
}

bool ProjectSettings::IsTagDefined(std::string_view tag) const {
    return tags_.contains(tag);
}

void ProjectSettings::DefineTag(std::string tag) {
    tags_.insert(std::move(tag));
}

} // namespace engine
