#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

class LevelDesc;

// One per level scene: on its first frame it stacks the level's section templates bottom to
// top, each at the level's height so far.
class LevelLoader : public engine::Behaviour {
    ENGINE_OBJECT(LevelLoader)
public:
    struct LevelSectionDesc {
        ENGINE_RECORD(LevelSectionDesc)
    public:
        // Not read.
        std::string sceneName;
        engine::Ref<engine::GameObject> levelSectionPrefab;
    };
    // Declared for scene appends; nothing uses it.
    struct SceneAppendTask {
        std::string name;
        float offset = 0;
        std::shared_ptr<engine::AsyncOperation> asyncOperation;
    };

    static LevelLoader* Instance() { return instance_; }

    // Not read.
    engine::Ref<LevelDesc> levelDesc;
    // Sections placed so far.
    int levelSectionConcatened = 0;
    std::vector<LevelSectionDesc> levelSectionDescs;

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static inline LevelLoader* instance_ = nullptr;
};

} // namespace Vexa
