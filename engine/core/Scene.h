#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// A set of root objects loaded together. Owned by the world; handed out as pointers that stay
// valid until the scene is unloaded.
class Scene {
public:
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    // The scene that holds objects kept across scene loads; never unloaded by a Single load.
    bool isPersistent() const { return persistent_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    void GetRootGameObjects(std::vector<GameObject*>& out) const;
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class World;
    friend class GameObject;
    friend class Transform;

    std::string name_;
    int handle_ = 0;
    bool loaded_ = false;
    bool persistent_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

} // namespace engine
