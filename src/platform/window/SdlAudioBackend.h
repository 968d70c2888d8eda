#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace wf {

// Plays the game's sources through SDL2_mixer: each source gets a mixer channel while it
// sounds, and each clip is rendered to PCM once and kept.
class SdlAudioBackend : public AudioBackend {
public:
    // Opens the sound device; with none usable, SDL's dummy driver (one log line says so), so
    // the game runs on silently with the same timing. Null only when SDL cannot do even that.
    static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void start(SourceId source, std::shared_ptr<const AudioClip> clip, bool loop, float volume,
               std::string_view objectName) override;
    void stop(SourceId source) override;
    void release(SourceId source) override { stop(source); }
    bool isPlaying(SourceId source) override;
    void setVolume(SourceId source, float volume) override;
    void setLoop(SourceId source, bool loop) override;
    void setListenerEnabled(bool enabled) override;
    bool listenerEnabled() const override { return listener_; }

    // The audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    std::string driver() const;
    // Restarts sounds that were switched to looping while playing once. Once a frame.
    void update();

private:
    SdlAudioBackend() = default;
    struct Voice {
        int channel = -1;
        std::shared_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
        bool loop = false;            // as the source wants it now
        bool startedLooping = false;  // as the mixer plays it
        float volume = 1;
        unsigned long long startedAt = 0;  // SDL ticks (ms)
    };
    Mix_Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip);
    int freeChannel();
    bool sounding(const Voice& v) const;
    void applyVolume(const Voice& v) const;

    struct Chunk {
        std::shared_ptr<const AudioClip> clip;  // keeps the key's clip alive
        std::vector<std::int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<const AudioClip*, Chunk> chunks_;
    std::unordered_map<SourceId, Voice> voices_;
    std::vector<SourceId> channelOwner_;  // which source each mixer channel plays for (0: none)
    bool listener_ = true;
};

}  // namespace wf
