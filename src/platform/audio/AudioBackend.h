#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"

namespace wf {

struct AudioClip;

// Where audio sources send their sound. Each source has an id for life; a source plays one
// sound at a time, and starting it again restarts that sound. Main thread only.
class AudioBackend : public EngineSystem {
public:
    using SourceId = std::uint64_t;

    // The engine's backend until another is provided: the headless one.
    static std::unique_ptr<AudioBackend> makeDefault();

    // A fresh id for a new source; never reused in the process. Any thread.
    static SourceId newSourceId();

    // Plays `clip` on the source from its beginning, replacing what the source played. Volume
    // 0..1; `objectName` names the source in records and messages.
    virtual void start(SourceId source, std::shared_ptr<const AudioClip> clip, bool loop,
                       float volume, std::string_view objectName) = 0;
    virtual void stop(SourceId source) = 0;
    // The source is gone for good: stops it and frees what the backend kept for it.
    virtual void release(SourceId source) = 0;
    // Playing: started, not stopped, and looping or not yet at the end of its clip.
    virtual bool isPlaying(SourceId source) = 0;
    virtual void setVolume(SourceId source, float volume) = 0;
    // Switching looping off lets the current pass play to its end.
    virtual void setLoop(SourceId source, bool loop) = 0;
    // The listener: with it off, everything plays on unheard.
    virtual void setListenerEnabled(bool enabled) = 0;
    virtual bool listenerEnabled() const = 0;
};

// One thing that happened to a source, as the headless backend records it.
struct AudioEvent {
    double time = 0;  // real seconds since the engine started
    std::string object;
    std::string clip;
    std::string what;   // "play" or "stop"
    bool heard = true;  // the listener was on
};

// Plays nothing; keeps each sound "playing" for its clip's length in the engine's real time and
// records every start and stop, for tests and headless runs.
class HeadlessAudioBackend : public AudioBackend {
public:
    HeadlessAudioBackend() = default;

    void start(SourceId source, std::shared_ptr<const AudioClip> clip, bool loop, float volume,
               std::string_view objectName) override;
    void stop(SourceId source) override;
    void release(SourceId source) override;
    bool isPlaying(SourceId source) override;
    void setVolume(SourceId source, float volume) override;
    void setLoop(SourceId source, bool loop) override;
    void setListenerEnabled(bool enabled) override { listener_ = enabled; }
    bool listenerEnabled() const override { return listener_; }

    const std::vector<AudioEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    // How many sources are playing now.
    int playingCount();
    // The volume a source was last given (0 for an unknown source).
    float volumeOf(SourceId source) const;

private:
    struct Voice {
        std::string object;
        std::string clip;
        double startedAt = 0;
        double length = 0;
        float volume = 1;
        bool loop = false;
        bool playing = false;
    };
    double now() const;
    // Marks a non-looping voice that has run past its end as stopped.
    void settle(Voice& v) const;

    std::unordered_map<SourceId, Voice> voices_;
    std::vector<AudioEvent> events_;
    bool listener_ = true;
};

}  // namespace wf
