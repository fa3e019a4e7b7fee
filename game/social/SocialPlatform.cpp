/*
 * Signs the player in at start and ties the cloud synchronisation to the success of the login. The
 * callback given to Login captures nothing and looks up the service and the game manager again, so
 * it does not depend on this component still existing when the answer comes.
 */
#include "game/social/SocialPlatform.h"

#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameDataSync.h"
#include "game/persistence/PlayCloudDataManager.h"

namespace Vexa {

ENGINE_REFLECT(SocialPlatform, engine::Behaviour, r) {}

void SocialPlatform::Start() {
    SignInAndSync();
}

void SocialPlatform::SignInAndSync() {
    const engine::IGameService* service = engine::Platform::gameService();
    PlayCloudDataManager* cloud = PlayCloudDataManager::Instance();
    // A missing platform service does not prevent the login. A player who is already signed in
    // gets no new synchronisation from here.
    if (!cloud || (service && service->isSignedIn()))
        return;
    cloud->Login([](bool ok) {
        if (!ok) {
            engine::Log::Warning("Authentication failed");
            return;
        }
        engine::Log::Info("Authentication successful");
        if (const engine::IGameService* signedIn = engine::Platform::gameService()) {
            const engine::LocalPlayer& player = signedIn->localPlayer();
            engine::Log::Info("Username: {0}\nUser ID: {1}\nIsUnderage: {2}", player.displayName,
                              player.id, player.underage ? "True" : "False");
        }
        if (GameManager* manager = GameManager::Instance; manager && manager->gameDataSync)
            manager->gameDataSync->SyncGameDataNextFrame();
    });
}

} // namespace Vexa
