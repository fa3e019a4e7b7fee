/*
 * Resolves a renderer's sorting layer name to a draw-order index and keeps the renderer listed in
 * its world's registry. The stored name is what counts; the index is a cache stamped with the
 * layer table's version, so a changed table forces a new lookup at the next query. Registration
 * happens at the first activation and is undone by the destructor.
 */
#include "engine/render/Renderer.h"

#include <set>

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SortingLayer.h"

namespace engine {

ENGINE_REFLECT(Renderer, Behaviour, r) {
    r.Field("sortingLayerName", &Renderer::sortingLayerName_);
    r.Field("sortingOrder", &Renderer::sortingOrder);
    r.Field("material", &Renderer::material_);
}

// The registry link and cached layer id are left at their defaults, so the copy registers itself
// when first enabled.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other), sortingOrder(other.sortingOrder),
      sortingLayerName_(other.sortingLayerName_), material_(other.material_) {}

Renderer::~Renderer() {
    if (registry_)
        registry_->Remove(*this);
}

void Renderer::SetSortingLayerName(std::string_view name) {
    sortingLayerName_ = name;
    sortingLayerVersion_ = 0;
}

int Renderer::sortingLayerID() const {
    if (sortingLayerVersion_ != SortingLayer::version()) {
        sortingLayerVersion_ = SortingLayer::version();
        const int id = SortingLayer::NameToID(sortingLayerName_);
        if (id < 0) {
            // Shared by all renderers, so the warning names just the first object found using the
            // bad name.
            static std::set<std::string, std::less<>> reported;
            if (reported.insert(sortingLayerName_).second)
                Log::Warning("Unknown sorting layer '{0}' (on '{1}'); drawing on 'Default'",
                             sortingLayerName_,
                             gameObjectOrNull() ? gameObject().name() : std::string());
        }
        // The version was stamped above even for an unknown name, so this fallback holds without
        // repeated lookups until the table or name changes.
        sortingLayerId_ = id < 0 ? 0 : id;
    }
    return sortingLayerId_;
}

void Renderer::SetSortingLayerID(int id) {
    SetSortingLayerName(SortingLayer::IDToName(id));
}

void Renderer::OnEnable() {
    if (!registry_) {
        registry_ = &RenderRegistry::For(world());
        registry_->Add(*this);
    }
}

} // namespace engine
