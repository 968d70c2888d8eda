#pragma once
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf {

// A sound emitter on an object: one clip, played once or looped at a volume.
class AudioSource : public Component {
public:
    static void describe(TypeBuilder<AudioSource>& t);

    AudioSource();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Plays the clip from its beginning; playing it again restarts it (never a second copy).
    // Needs the source enabled on an active object and a clip, else logs a warning. Any time.
    void play();
    void stop();
    bool isPlaying() const;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A new clip stops the old one.
    void setClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return loop_; }
    // Takes effect on the sound under way too.
    void setLoop(bool loop);
    float volume() const { return volume_; }
    // Clamped to 0..1; takes effect on the sound under way too.
    void setVolume(float volume);

    // Played each time the source is enabled on an active object (scene start included).
    bool playOnAwake = true;

    AudioBackend::SourceId sourceId() const { return id_; }

private:
    AudioBackend& backend() const;

    AudioBackend::SourceId id_;
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
};

}  // namespace wf
