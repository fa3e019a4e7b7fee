#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

// Where scenes come from (the data store reads them from JSON files). Building creates the root
// objects detached, with no hook run; the world attaches and activates them.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool HasScene(std::string_view name) const = 0;
    // Throws DataError naming the file and JSON path when the scene cannot be built.
    virtual std::vector<std::unique_ptr<GameObject>> BuildScene(World& world,
                                                                std::string_view name) = 0;
};

} // namespace engine
