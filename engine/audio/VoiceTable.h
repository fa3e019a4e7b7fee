#pragma once

#include <array>
#include <cstdint>

namespace engine {

// The sound effects playing now, one per mixing channel, and the rules for a new one: an event
// keeps at most its `maxVoices` (a new post replaces that event's oldest voice), and when every
// channel is busy the new post takes the lowest-priority, oldest voice of no higher priority
// than its own, or is dropped. The mix gain keeps the summed peaks of everything playing
// (music included) at or under full scale, so no number of posts can clip the output.
// Fixed size: posting allocates nothing.
class VoiceTable {
public:
    static constexpr int kVoices = 24;

    struct Voice {
        int event = -1; // -1: free
        int priority = 0;
        std::uint64_t serial = 0; // order of starting; lower is older
        double endsAt = 0;        // real seconds
        float peak = 0;           // loudest sample times volume
    };

    // The voice to play on, or -1 when the post is dropped.
    int Admit(int event, int maxVoices, int priority, double now, double length, float peak);
    // Frees the voices that ended by `now`.
    void Expire(double now);
    void Clear();
    void SetMusicPeak(float peak) { musicPeak_ = peak; }

    // What every voice is scaled by: 1 until the summed peaks pass full scale.
    float MixGain() const;
    int Playing(int event) const;
    int Busy() const;
    const Voice& voice(int i) const { return voices_[static_cast<std::size_t>(i)]; }

private:
    int OldestOf(int event) const;
    int FreeOrWeakest(int priority) const;
    int Start(int slot, int event, int priority, double now, double length, float peak);

    std::array<Voice, kVoices> voices_{};
    std::uint64_t nextSerial_ = 1;
    float musicPeak_ = 0;
};

} // namespace engine
