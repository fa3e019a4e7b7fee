/*
 * Appends sound effects, music starts and posted events to bounded histories, turning sound
 * indices into names through the list given to Load.
 */
#include "engine/audio/null/NullAudioBackend.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
template <class T> void Keep(std::deque<T>& history, T entry) {
    // Dropping the oldest first caps the history: with 4096 entries held, the next one evicts the
    // front.
    if (history.size() == NullAudioBackend::kHistory)
        history.pop_front();
    history.push_back(std::move(entry));
}
} // namespace

const std::string& NullAudioBackend::SoundName(int sound) const {
    static const std::string unknown = "?";
    // sounds_ is borrowed, so the vector given to Load must outlive its use here.
    if (!sounds_ || sound < 0 || sound >= static_cast<int>(sounds_->size()))
        return unknown;
    return (*sounds_)[sound].name;
}

void NullAudioBackend::PlaySfx(int sound, float volume, int voice) {
    Keep(played_, Played{SoundName(sound), volume, false, voice});
}

void NullAudioBackend::PlayMusic(int sound, float volume) {
    music_ = SoundName(sound);
    Keep(played_, Played{music_, volume, true, -1});
}

void NullAudioBackend::OnPosted(std::string_view event, double time, const GameObject* on) {
    Keep(posted_, Posted{std::string(event), time, on ? on->name() : std::string()});
}

void NullAudioBackend::Clear() {
    // The current music name and the mix gain stay.
    posted_.clear();
    played_.clear();
}

} // namespace engine
