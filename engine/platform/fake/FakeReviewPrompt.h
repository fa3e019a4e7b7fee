/*
 * Answers review requests with a preset result, delivered later by the dispatcher.
 */
#pragma once

#include <utility>

#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/ReviewPrompt.h"

namespace engine {

// Counts the requests and answers `result` through the dispatcher.
class FakeReviewPrompt final : public IReviewPrompt {
public:
    explicit FakeReviewPrompt(MainThreadDispatcher& dispatcher) : dispatcher_(dispatcher) {}

    ReviewResult result{0, true};

    void RequestReview(Done done) override {
        ++requests_;
        // The result is copied now, so changing `result` afterwards affects later requests only.
        // The count has already risen, before the callback runs.
        dispatcher_.Post([r = result, done = std::move(done)] {
            if (done)
                done(r);
        });
    }
    int requests() const { return requests_; }

private:
    MainThreadDispatcher& dispatcher_;
    int requests_ = 0;
};

} // namespace engine
