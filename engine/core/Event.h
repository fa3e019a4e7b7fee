#pragma once

#include <functional>
#include <vector>

namespace engine {

// A multicast callback list. Handlers may add or remove handlers (themselves included) while it
// is invoked: removed ones are skipped, added ones run from the next invocation.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        slots_.push_back({nextId_, std::move(handler)});
        return nextId_++;
    }
    void Remove(int id) {
        for (auto& s : slots_)
            if (s.id == id)
                s.handler = nullptr;
        Compact();
    }
    void Clear() {
        for (auto& s : slots_)
            s.handler = nullptr;
        Compact();
    }
    bool empty() const {
        for (auto& s : slots_)
            if (s.handler)
                return false;
        return true;
    }
    void Invoke(Args... args) {
        ++depth_;
        const std::size_t n = slots_.size();
        for (std::size_t i = 0; i < n && i < slots_.size(); ++i)
            if (slots_[i].handler) {
                Handler h = slots_[i].handler; // keeps the handler alive if it removes itself
                h(args...);
            }
        --depth_;
        Compact();
    }

private:
    struct Slot {
        int id;
        Handler handler;
    };
    void Compact() {
        if (depth_ > 0)
            return;
        std::erase_if(slots_, [](const Slot& s) { return !s.handler; });
    }
    std::vector<Slot> slots_;
    int nextId_ = 1;
    int depth_ = 0;
};

} // namespace engine
