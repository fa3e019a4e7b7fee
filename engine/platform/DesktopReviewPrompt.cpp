/*
 * Logs the first review request of a run, then posts an answer to the dispatcher telling the
 * caller whether this request prompted.
 */
#include "engine/platform/DesktopReviewPrompt.h"

#include <utility>

#include "engine/log/Log.h"

namespace engine {

void DesktopReviewPrompt::RequestReview(Done done) {
    const bool prompt = !asked_;
    if (prompt) {
        asked_ = true;
        Log::Info("[review] the player is asked to review the game");
    }
    dispatcher_.Post([prompt, done = std::move(done)] {
        if (done)
            done(ReviewResult{0, prompt});
    });
}

} // namespace engine
