/*
 * Builds the level by instantiating the section templates in list order, each at the height the
 * earlier ones have reached, then has LevelInfo total the result and tells GameManager that
 * collecting is done.
 */
#include "game/level/LevelLoader.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/level/LevelInfo.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(LevelLoader::LevelSectionDesc, r) {
    r.Field("sceneName", &LevelSectionDesc::sceneName)
        .Field("levelSectionPrefab", &LevelSectionDesc::levelSectionPrefab);
}

ENGINE_REFLECT(LevelLoader, engine::Behaviour, r) {
    r.Field("levelDesc", &LevelLoader::levelDesc)
        .Field("levelSectionConcatened", &LevelLoader::levelSectionConcatened)
        .Field("levelSectionDescs", &LevelLoader::levelSectionDescs);
}

void LevelLoader::Awake() {
    instance_ = this;
}

void LevelLoader::OnDestroy() {
    // Awake lets the newest loader take over, so an older one removed afterwards must not clear
    // its successor's pointer.
    if (instance_ == this)
        instance_ = nullptr;
}

void LevelLoader::Start() {
    engine::Log::Info("[LevelInit] LevelLoader start");
    LevelInfo* info = LevelInfo::Instance();
    for (const LevelSectionDesc& desc : levelSectionDescs) {
        engine::Log::Info("[LeveInit] instance prefab");
        const engine::GameObject* prefab = desc.levelSectionPrefab.get();
        if (!prefab) {
            // A missing template leaves no gap: the height is unchanged, so the next section takes
            // its place.
            engine::Log::Error("[LevelInit] section {0} has no template", levelSectionConcatened);
            continue;
        }
        // The new section joins the level inside this call, raising the height for the next.
        world().Instantiate(*prefab, glm::vec3(0.0f, info ? info->Height() : 0.0f, 0.0f),
                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        ++levelSectionConcatened;
    }
    // Has to follow the loop, since the totals and the check of spawn marks need the complete
    // stack.
    if (info)
        info->OnAllSectionLoaded();
    if (GameManager::Instance)
        GameManager::Instance->IsCollectEnemiesDone = true;
}

} // namespace Vexa
