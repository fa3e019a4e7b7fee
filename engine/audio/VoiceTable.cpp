/*
 * Tracks which effect occupies each mixing voice and decides where a new one goes. Admit first
 * expires ended voices, then applies the event's own limit, and only then looks for a free or
 * replaceable voice. Start overwrites the chosen slot.
 */
#include "engine/audio/VoiceTable.h"

namespace engine {

int VoiceTable::Admit(int event, int maxVoices, int priority, double now, double length,
                      float peak) {
    Expire(now);
    // At its limit an event replaces its own oldest voice, even if other voices are free.
    if (maxVoices > 0 && Playing(event) >= maxVoices)
        return Start(OldestOf(event), event, priority, now, length, peak);
    const int slot = FreeOrWeakest(priority);
    return slot < 0 ? -1 : Start(slot, event, priority, now, length, peak);
}

int VoiceTable::Start(int slot, int event, int priority, double now, double length, float peak) {
    voices_[static_cast<std::size_t>(slot)] =
        Voice{event, priority, nextSerial_++, now + length, peak};
    return slot;
}

void VoiceTable::Expire(double now) {
    for (Voice& v : voices_)
        if (v.event >= 0 && v.endsAt <= now)
            v = Voice{};
}

void VoiceTable::Clear() {
    voices_.fill(Voice{});
}

int VoiceTable::OldestOf(int event) const {
    int best = -1;
    for (int i = 0; i < kVoices; ++i) {
        const Voice& v = voices_[static_cast<std::size_t>(i)];
        if (v.event == event && (best < 0 || v.serial < voice(best).serial))
            best = i;
    }
    return best;
}

int VoiceTable::FreeOrWeakest(int priority) const {
    int best = -1;
    for (int i = 0; i < kVoices; ++i) {
        const Voice& v = voices_[static_cast<std::size_t>(i)];
        if (v.event < 0)
            return i;
        // A post of priority 1 can replace priority 0 or 1, but not 2; if all voices are higher,
        // the result is -1.
        if (v.priority > priority)
            continue;
        if (best < 0 || v.priority < voice(best).priority ||
            (v.priority == voice(best).priority && v.serial < voice(best).serial))
            best = i;
    }
    return best;
}

float VoiceTable::MixGain() const {
    float sum = musicPeak_;
    for (const Voice& v : voices_)
        if (v.event >= 0)
            sum += v.peak;
    // Peaks of 0.9, 0.9 and 0.7 sum to 2.5, giving a gain of 0.4.
    return sum > 1 ? 1 / sum : 1;
}

int VoiceTable::Playing(int event) const {
    int n = 0;
    for (const Voice& v : voices_)
        n += v.event == event ? 1 : 0;
    return n;
}

int VoiceTable::Busy() const {
    int n = 0;
    for (const Voice& v : voices_)
        n += v.event >= 0 ? 1 : 0;
    return n;
}

} // namespace engine
