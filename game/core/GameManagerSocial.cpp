// The game manager's reports to the platform's game service.

#include "game/core/GameManager.h"

#include "engine/platform/Platform.h"
#include "game/core/LevelDesc.h"

namespace Vexa {

// ---- Game service ------------------------------------------------------------------------------

void GameManager::SocialUploadScore(std::int64_t finalScore) {
    // The score is dropped without a report unless there is a signed-in service and a current
    // level with a leaderboard ID.
    engine::IGameService* service = engine::Platform::gameService();
    const LevelDesc* level = currentLevelDesc.get();
    if (!service || !service->isSignedIn() || !level || level->GPLeaderboardID.empty())
        return;
    service->ReportScore(level->GPLeaderboardID, finalScore);
}

// `progress` is a fraction: 0.25 is reported as 25. It is not clamped here, so callers must keep
// it in range. An empty ID or a missing sign-in drops the report.
void GameManager::SocialUploadProgress(const std::string& /*iosID*/, const std::string& androidID,
                                       double progress) {
    engine::IGameService* service = engine::Platform::gameService();
    if (!service || !service->isSignedIn() || androidID.empty())
        return;
    // The service takes percent.
    service->ReportProgress(androidID, progress * 100.0);
}

} // namespace Vexa
