/*
 * Connects a component on a game object to the engine's audio backend. The component keeps the
 * clip, loop flag and volume, while the backend knows the sound only by the source's id, so play()
 * hands over all settings and later changes are passed on as they are made. The backend is looked
 * up on each call and not stored.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip_)
        .field("loop", &AudioSource::loop_)
        .field("volume", &AudioSource::volume_)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop);
}

AudioSource::AudioSource() : id_(AudioBackend::newSourceId()) {}

AudioBackend& AudioSource::backend() const {
    return gameObject().scene().engine().service<AudioBackend>();
}

void AudioSource::onEnable() {
    // A source added in code has no clip yet: it waits for an explicit play().
    if (playOnAwake && clip_) play();
}

// Stopping does not pause: when the source is enabled again, the clip starts from its beginning if
// playOnAwake is set.
void AudioSource::onDisable() {
    backend().stop(id_);
}

void AudioSource::onDestroy() {
    backend().stop(id_);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        Log::warning("AudioSource on '" + name() + "': cannot play while disabled or inactive");
        return;
    }
    if (!clip_) {
        Log::warning("AudioSource on '" + name() + "': no clip to play");
        return;
    }
    // Loaded volumes bypass the setter.
    float v = std::isnan(volume_) ? 0.0f : std::clamp(volume_, 0.0f, 1.0f);
    backend().start(id_, clip_, loop_, v, name());
}

void AudioSource::stop() {
    backend().stop(id_);
}

bool AudioSource::isPlaying() const {
    return backend().isPlaying(id_);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again lets the sound go on undisturbed.
    if (clip == clip_) return;
    backend().stop(id_);
    clip_ = std::move(clip);
}

void AudioSource::setLoop(bool loop) {
    // Kept here for the next play() as well as sent to the sound under way.
    loop_ = loop;
    backend().setLoop(id_, loop);
}

void AudioSource::setVolume(float volume) {
    // std::clamp lets a NaN through, so it is turned into silence first.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    backend().setVolume(id_, volume_);
}

}  // namespace wf
