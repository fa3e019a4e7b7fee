#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputSource.h"
#include "engine/input/Key.h"

namespace engine {

// Input from a script: tests, bots and replays queue events for given frames. `frame` is the
// world's frame count during the frame that should see the event (the first Tick is frame 1);
// kNextFrame, or any frame already past, means the next poll. Events of one frame are delivered
// in the order they were queued, those queued for kNextFrame first.
class ScriptedInput final : public IInputSource {
public:
    static constexpr std::int64_t kNextFrame = 0;

    struct RumbleRequest {
        float low;
        float high;
        int milliseconds;
    };

    void Queue(InputEvent event, std::int64_t frame = kNextFrame);

    void PressKey(Key key, std::int64_t frame = kNextFrame);
    void ReleaseKey(Key key, std::int64_t frame = kNextFrame);
    void MouseMove(glm::vec2 position, std::int64_t frame = kNextFrame);
    void MouseButton(int button, bool down, std::int64_t frame = kNextFrame);
    // `finger` is the script's own number for a finger; the input system gives it an id.
    void TouchBegin(std::int64_t finger, glm::vec2 position, std::int64_t frame = kNextFrame);
    void TouchMove(std::int64_t finger, glm::vec2 position, std::int64_t frame = kNextFrame);
    void TouchEnd(std::int64_t finger, glm::vec2 position, std::int64_t frame = kNextFrame);
    void TouchCancel(std::int64_t finger, glm::vec2 position, std::int64_t frame = kNextFrame);
    // Holds the named axis at `value` (a virtual stick) until set again; 0 lets go.
    void SetAxis(std::string axis, float value, std::int64_t frame = kNextFrame);
    // Holds (or lets go of) the named button, whatever devices it is mapped to.
    void HoldButton(std::string button, bool down, std::int64_t frame = kNextFrame);
    void ConnectGamepad(bool connected, std::int64_t frame = kNextFrame);
    void GamepadButtonEvent(GamepadButton button, bool down, std::int64_t frame = kNextFrame);
    void GamepadAxisEvent(GamepadAxis axis, float value, std::int64_t frame = kNextFrame);
    void SetScreenSize(glm::vec2 size, std::int64_t frame = kNextFrame);

    // Events not yet delivered.
    std::size_t pending() const { return queue_.size(); }
    const std::vector<RumbleRequest>& rumbles() const { return rumbles_; }

    // A replay: one JSON object per line (see ToJsonLine); blank lines are skipped. Throws
    // DataError naming `source` and the line.
    void LoadJsonLines(std::istream& in, std::string_view source);
    void LoadJsonLines(const std::filesystem::path& file);

    void Poll(World& world, std::vector<InputEvent>& out) override;
    void Rumble(float low, float high, int milliseconds) override;

private:
    struct Entry {
        std::int64_t frame;
        InputEvent event;
    };
    std::vector<Entry> queue_; // sorted by frame, queue order within a frame
    std::vector<RumbleRequest> rumbles_;
};

} // namespace engine
