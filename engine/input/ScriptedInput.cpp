/*
 * Keeps input events in a list sorted by frame and hands them over once the world's frame count
 * reaches them. The small helpers and the JSON loader build their events and pass them to Queue,
 * so the sort order is kept in one place. Poll relies on that order: it takes due events from the
 * front and stops at the first one still to come. Rumble calls are recorded for the script to
 * inspect, and no device is driven.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <fstream>
#include <istream>

#include "engine/core/DataError.h"
#include "engine/core/World.h"

namespace engine {

// The search finds the first entry with a later frame, so a new event lands behind those of its
// own frame. With frames 0, 3, 3, 5 queued, another 3 goes in just before the 5.
void ScriptedInput::Queue(InputEvent event, std::int64_t frame) {
    auto at = std::upper_bound(queue_.begin(), queue_.end(), frame,
                               [](std::int64_t f, const Entry& e) { return f < e.frame; });
    queue_.insert(at, Entry{frame, std::move(event)});
}

void ScriptedInput::PressKey(Key key, std::int64_t frame) {
    Queue(InputEvent::KeyEvent(key, true), frame);
}

void ScriptedInput::ReleaseKey(Key key, std::int64_t frame) {
    Queue(InputEvent::KeyEvent(key, false), frame);
}

void ScriptedInput::MouseMove(glm::vec2 position, std::int64_t frame) {
    Queue(InputEvent::Mouse(position), frame);
}

void ScriptedInput::MouseButton(int button, bool down, std::int64_t frame) {
    Queue(InputEvent::MouseButtonEvent(button, down), frame);
}

void ScriptedInput::TouchBegin(std::int64_t finger, glm::vec2 position, std::int64_t frame) {
    Queue(InputEvent::Finger(InputEventType::FingerDown, finger, position), frame);
}

void ScriptedInput::TouchMove(std::int64_t finger, glm::vec2 position, std::int64_t frame) {
    Queue(InputEvent::Finger(InputEventType::FingerMove, finger, position), frame);
}

void ScriptedInput::TouchEnd(std::int64_t finger, glm::vec2 position, std::int64_t frame) {
    Queue(InputEvent::Finger(InputEventType::FingerUp, finger, position), frame);
}

void ScriptedInput::TouchCancel(std::int64_t finger, glm::vec2 position, std::int64_t frame) {
    Queue(InputEvent::Finger(InputEventType::FingerCancel, finger, position), frame);
}

void ScriptedInput::SetAxis(std::string axis, float value, std::int64_t frame) {
    Queue(InputEvent::AxisEvent(std::move(axis), value), frame);
}

void ScriptedInput::HoldButton(std::string button, bool down, std::int64_t frame) {
    Queue(InputEvent::NamedButton(std::move(button), down), frame);
}

void ScriptedInput::ConnectGamepad(bool connected, std::int64_t frame) {
    Queue(InputEvent::PadConnectedEvent(connected), frame);
}

void ScriptedInput::GamepadButtonEvent(GamepadButton button, bool down, std::int64_t frame) {
    Queue(InputEvent::PadButtonEvent(button, down), frame);
}

void ScriptedInput::GamepadAxisEvent(GamepadAxis axis, float value, std::int64_t frame) {
    Queue(InputEvent::PadAxisEvent(axis, value), frame);
}

void ScriptedInput::SetScreenSize(glm::vec2 size, std::int64_t frame) {
    Queue(InputEvent::Screen(size), frame);
}

// Lines need not be in frame order, since Queue sorts them in. When a line throws, the events of
// the lines before it stay queued.
void ScriptedInput::LoadJsonLines(std::istream& in, std::string_view source) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines count too, so the number in an error matches the file.
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::int64_t frame = 0;
        // A fresh event for each line, so no field carries over from the line before.
        InputEvent event;
        ParseJsonLine(line, source, number, frame, event);
        Queue(std::move(event), frame);
    }
}

void ScriptedInput::LoadJsonLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        throw DataError(file.string() + ": cannot be read");
    LoadJsonLines(in, file.string());
}

// Appends to `out` without clearing it. At frame 4 with 0, 2, 4 and 7 queued, three events leave
// and the 7 stays.
void ScriptedInput::Poll(World& world, std::vector<InputEvent>& out) {
    const std::int64_t now = world.time().frameCount;
    std::size_t taken = 0;
    while (taken < queue_.size() && queue_[taken].frame <= now)
        out.push_back(std::move(queue_[taken++].event));
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(taken));
}

void ScriptedInput::Rumble(float low, float high, int milliseconds) {
    rumbles_.push_back({low, high, milliseconds});
}

} // namespace engine
