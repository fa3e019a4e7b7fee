#pragma once

#include <functional>

namespace engine {

struct ReviewResult {
    int errorCode = 0;     // 0: no error
    bool prompted = false; // the player was actually asked (stores limit how often)
};

// The in-app review prompt. Main thread; the completion runs on the main thread in a later
// frame.
class IReviewPrompt {
public:
    using Done = std::function<void(const ReviewResult&)>;
    virtual ~IReviewPrompt() = default;
    virtual void RequestReview(Done done) = 0;
};

} // namespace engine
