#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"
#include "engine/render/Material.h"

namespace engine {

class RenderContext;
class RenderRegistry;

// Base of everything a camera draws. A renderer is drawn while it is enabled and its object
// active, by every camera whose culling mask holds the object's layer; within a camera,
// renderers sort by sorting layer, then sorting order, then depth (larger z first, so nearer
// objects cover farther ones), then creation.
//
// JSON fields: "enabled", "sortingLayerName", "sortingOrder", "material" (see Material).
class Renderer : public Behaviour {
    ENGINE_OBJECT(Renderer)
public:
    Renderer() = default;
    Renderer(const Renderer& other);
    ~Renderer() override;

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    // An unknown name draws on "Default" (logged once per name).
    void SetSortingLayerName(std::string_view name);
    // Index in SortingLayer::names(): the layer's place in the draw order.
    int sortingLayerID() const;
    void SetSortingLayerID(int id);
    int sortingOrder = 0;

    // This renderer's own material; changing it affects no other renderer.
    Material& material() { return material_; }
    const Material& material() const { return material_; }

    // The world-space box the drawing covers; false when there is nothing to draw.
    virtual bool GetBounds(Rect& bounds) const = 0;
    // Hands this renderer's primitives to the context's backend.
    virtual void Submit(RenderContext& context) const = 0;

protected:
    // Joins the world's render registry at the first activation and stays there until destroyed:
    // a renderer switched off is passed over when drawing, so a pooled copy going off and on costs
    // no registry work and needs no OnDisable. Subclasses that override it call the base first.
    void OnEnable() override;

private:
    friend class RenderRegistry;

    std::string sortingLayerName_ = "Default";
    mutable int sortingLayerId_ = 0;
    mutable std::uint32_t sortingLayerVersion_ = 0;
    Material material_;
    int registryIndex_ = -1;
    RenderRegistry* registry_ = nullptr;
};

} // namespace engine
