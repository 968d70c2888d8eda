/*
 * Keeps the books on sounds without making any: one voice per source id holds when its clip
 * started, how long it is and whether it loops. No timer runs. The end of a clip is worked out
 * from the engine's real time by settle(), which the methods that read or change the playing state
 * call first. Starts and explicit stops go to an event list, each with the listener's state at
 * that moment.
 */
#include "platform/audio/AudioBackend.h"

#include <atomic>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"

namespace wf {

// Ids count up from 1, and the atomic increment gives different numbers to two threads asking at
// once.
AudioBackend::SourceId AudioBackend::newSourceId() {
    static std::atomic<SourceId> next{1};
    return next++;
}

std::unique_ptr<AudioBackend> AudioBackend::makeDefault() {
    return std::make_unique<HeadlessAudioBackend>();
}

// With no engine the clock stands at 0, so a sound started then stays playing.
double HeadlessAudioBackend::now() const {
    Engine* e = Engine::currentOrNull();
    return e ? e->time().realtime : 0.0;
}

// A clip of 0.5 s started at 2.0 is over once the clock reaches 2.5. Reaching the end by itself
// records no event.
void HeadlessAudioBackend::settle(Voice& v) const {
    // The small slack keeps a clip of exactly N frames from lasting one frame more through
    // rounding of the frame clock.
    if (v.playing && !v.loop && now() - v.startedAt >= v.length - 1e-9) v.playing = false;
}

void HeadlessAudioBackend::start(SourceId source, std::shared_ptr<const AudioClip> clip, bool loop,
                                 float volume, std::string_view objectName) {
    // A null clip changes nothing: whatever the source was playing goes on.
    if (!clip) return;
    Voice& v = voices_[source];
    v.object = std::string(objectName);
    v.clip = clip->name;
    v.startedAt = now();
    v.length = clip->length();
    v.volume = volume;
    v.loop = loop;
    v.playing = true;
    events_.push_back(AudioEvent{v.startedAt, v.object, v.clip, "play", listener_});
}

void HeadlessAudioBackend::stop(SourceId source) {
    auto it = voices_.find(source);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    // Settling first keeps a clip that already ran out from being recorded as stopped.
    settle(v);
    if (!v.playing) return;
    v.playing = false;
    events_.push_back(AudioEvent{now(), v.object, v.clip, "stop", listener_});
}

void HeadlessAudioBackend::release(SourceId source) {
    // This has to come before the erase, because the stop event takes its names from the voice.
    stop(source);
    voices_.erase(source);
}

bool HeadlessAudioBackend::isPlaying(SourceId source) {
    auto it = voices_.find(source);
    if (it == voices_.end()) return false;
    settle(it->second);
    return it->second.playing;
}

void HeadlessAudioBackend::setVolume(SourceId source, float volume) {
    if (auto it = voices_.find(source); it != voices_.end()) it->second.volume = volume;
}

float HeadlessAudioBackend::volumeOf(SourceId source) const {
    auto it = voices_.find(source);
    return it == voices_.end() ? 0.0f : it->second.volume;
}

void HeadlessAudioBackend::setLoop(SourceId source, bool loop) {
    auto it = voices_.find(source);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    settle(v);
    // A 2 s loop started at 10 and switched off at 15 is 1 s into its pass, so the start moves to
    // 14 and the sound ends at 16. With the old start it would count as over at once. The length
    // test keeps fmod from dividing by zero.
    if (v.playing && v.loop && !loop && v.length > 0) {
        // Finish the pass under way: move the start so that what is left of it remains.
        double into = std::fmod(now() - v.startedAt, v.length);
        v.startedAt = now() - into;
    }
    v.loop = loop;
}

int HeadlessAudioBackend::playingCount() {
    int n = 0;
    for (auto& [id, v] : voices_) {
        settle(v);
        n += v.playing ? 1 : 0;
    }
    return n;
}

}  // namespace wf
