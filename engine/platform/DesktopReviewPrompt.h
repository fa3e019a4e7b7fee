#pragma once

#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/ReviewPrompt.h"

namespace engine {

// Logs the request and remembers it; like the stores' prompts it asks at most once per run
// (later requests succeed without asking).
class DesktopReviewPrompt final : public IReviewPrompt {
public:
    explicit DesktopReviewPrompt(MainThreadDispatcher& dispatcher) : dispatcher_(dispatcher) {}

    void RequestReview(Done done) override;
    bool asked() const { return asked_; }

private:
    MainThreadDispatcher& dispatcher_;
    bool asked_ = false;
};

} // namespace engine
