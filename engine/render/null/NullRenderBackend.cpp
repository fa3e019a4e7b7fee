/*
 * Keeps a copy of each draw command's main facts instead of drawing. BeginFrame restarts the
 * count, BeginView sets the camera name, target flag and pass number, and Draw stamps these onto
 * the next record.
 */
#include "engine/render/null/NullRenderBackend.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAsset.h"

namespace engine {

NullRenderBackend::NullRenderBackend(glm::ivec2 screenSize) : screenSize_(screenSize) {}

void NullRenderBackend::BeginFrame() {
    count_ = 0;
    // BeginView counts up before any draw, so the first pass is 0.
    pass_ = -1;
}

void NullRenderBackend::BeginView(const ViewDesc& view) {
    camera_.assign(view.name);
    toTexture_ = view.target != nullptr;
    ++pass_;
}

void NullRenderBackend::Draw(const DrawCommand& command) {
    if (!recording_)
        return;
    // The list grows only when a frame has more draws than any before it. Older slots are
    // overwritten, so each field must be set or cleared below, or a value from an earlier frame
    // would show through.
    if (count_ == records_.size())
        records_.emplace_back();
    DrawRecord& r = records_[count_++];
    r.camera = camera_;
    r.pass = pass_;
    r.toTexture = toTexture_;
    r.kind = command.kind;
    if (command.renderer && command.renderer->gameObjectOrNull()) {
        r.object = command.renderer->gameObject().name();
        r.rendererType = command.renderer->type().name;
        r.sortingLayerID = command.renderer->sortingLayerID();
        r.sortingOrder = command.renderer->sortingOrder;
    } else {
        r.object.clear();
        r.rendererType.clear();
        r.sortingLayerID = 0;
        r.sortingOrder = 0;
    }
    r.sprite.assign(command.spritePath);
    const auto* asset = command.kind == DrawKind::Sprite
                            ? dynamic_cast<const SpriteAsset*>(command.texture)
                            : nullptr;
    r.placeholder = asset && !asset->loaded();
    r.position = command.position;
    r.color = command.color;
    if (command.material)
        r.material = *command.material;
    else
        r.material = Material();
    r.look = command.look;
    r.text.assign(command.text);
    r.vertexCount = command.vertices.size();
}

// The pointers lead into records_, so use them before the next Draw, which may overwrite or move
// the records.
std::vector<const DrawRecord*> NullRenderBackend::RecordsOf(std::string_view object) const {
    std::vector<const DrawRecord*> out;
    for (const DrawRecord& r : records())
        if (r.object == object)
            out.push_back(&r);
    return out;
}

} // namespace engine
