/*
 * Lists a scene's root objects by appending to the caller's vector, leaving out roots already
 * pending destruction, so the result can be shorter than rootCount().
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    for (const auto& root : roots_)
        if (!root->isPendingDestroy())
            out.push_back(root.get());
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    GetRootGameObjects(out);
    return out;
}

} // namespace engine
