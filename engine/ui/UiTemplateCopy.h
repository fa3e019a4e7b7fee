#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine::ui {

// A copy of the data-store template at `path` in the active scene, or null with the reason logged
// under `topic` ("Advert panel: ...").
GameObject* CopyUiTemplate(World& world, const std::string& path, std::string_view topic);

// The same, for a template whose root must carry a T: null (and no copy left behind) without one.
template <class T>
T* CopyUiTemplateWith(World& world, const std::string& path, std::string_view topic) {
    GameObject* instance = CopyUiTemplate(world, path, topic);
    if (!instance)
        return nullptr;
    if (T* root = instance->GetComponent<T>())
        return root;
    Log::Error("{0}: template '{1}' has no {2} on its root", topic, path, T::StaticType().name);
    world.Destroy(instance);
    return nullptr;
}

} // namespace engine::ui
