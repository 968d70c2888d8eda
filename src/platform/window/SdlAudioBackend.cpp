/*
 * Plays sounds by pairing a voice for each source with a mixer channel and the stereo samples
 * cached for its clip. The pairing is kept on both sides: the voice stores a channel number, and
 * channelOwner_ stores the source id for that channel. When another source takes the channel over,
 * the old voice's number is reset to -1. start sets the pairing up and the setters adjust it in
 * place, while update has to be called regularly because it turns a finished one-shot into a loop.
 */
#include "platform/window/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"

namespace wf {
namespace {

constexpr int kChannels = 16;

// Sound libraries print their own complaints to standard error while SDL probes for a device
// that is not there; the backend says what happened in one line of its own instead.
class QuietStderr {
public:
    // Redirects the process's file descriptor itself, which also silences C libraries that bypass
    // the C++ streams. Without a saved copy nothing is redirected, as the old target could not be
    // put back.
    QuietStderr() {
        saved_ = dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

bool openDevice(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Exactly this format (SDL converts for the device), so clips can be handed over as they are.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = Mix_GetError();
        // Undoes the init above, so that a second call starts the subsystem afresh and picks up a
        // changed SDL_AUDIODRIVER.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    std::string error;
    bool ok;
    {
        std::unique_ptr<QuietStderr> quiet;
        // A driver chosen through the environment keeps its messages. The block ends before
        // anything is logged, so standard error is back in place by then.
        if (!asked) quiet = std::make_unique<QuietStderr>();
        ok = openDevice(error);
    }
    if (!ok) {
        if (asked && std::string(asked) == "dummy") {
            Log::error("Audio: SDL's dummy driver did not open (" + error + "); no sound");
            return nullptr;
        }
        // The next attempt overwrites error, and both log lines below still need the first reason.
        std::string first = error;
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!openDevice(error)) {
            Log::error("Audio: no sound device (" + first + ") and no dummy driver (" + error +
                       "); no sound");
            return nullptr;
        }
        Log::info("Audio: no sound device (" + first + "); playing silently");
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    Mix_AllocateChannels(kChannels);
    b->channelOwner_.assign(kChannels, 0);
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Channels must stop before their chunks are freed, and the chunks go before the mixer closes.
    // The samples themselves belong to the pcm vectors, which are destroyed after this body.
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioBackend::driver() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

Mix_Chunk* SdlAudioBackend::chunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) return it->second.chunk;
    Chunk c;
    c.clip = clip;
    std::vector<std::int16_t> mono = clip->renderPcm();
    c.pcm.reserve(mono.size() * 2);
    // Each mono sample is written twice, for left and right: {100, -50} becomes {100, 100, -50,
    // -50}. A clip without samples is cached with a null chunk, for which start plays nothing.
    for (std::int16_t s : mono) c.pcm.insert(c.pcm.end(), {s, s});
    if (!c.pcm.empty())
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                                    static_cast<Uint32>(c.pcm.size() * sizeof(std::int16_t)));
    // The vector's buffer does not move when the entry is moved into the map.
    return chunks_.emplace(clip.get(), std::move(c)).first->second.chunk;
}

bool SdlAudioBackend::sounding(const Voice& v) const {
    return v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] != 0 &&
           Mix_Playing(v.channel) != 0;
}

int SdlAudioBackend::freeChannel() {
    for (size_t i = 0; i < channelOwner_.size(); ++i) {
        SourceId owner = channelOwner_[i];
        if (owner != 0 && Mix_Playing(static_cast<int>(i))) continue;
        auto it = owner != 0 ? voices_.find(owner) : voices_.end();
        if (it != voices_.end() && it->second.loop) continue;  // about to start its loop
        // The earlier owner's sound is over, so it gives up the channel; otherwise its later
        // volume changes would reach the new sound.
        if (it != voices_.end()) it->second.channel = -1;
        channelOwner_[i] = 0;
        return static_cast<int>(i);
    }
    // No channel can be reused, so their number doubles, from 16 to 32 the first time. The old
    // count is then the index of the first new channel.
    int count = static_cast<int>(channelOwner_.size());
    Mix_AllocateChannels(count * 2);
    channelOwner_.resize(static_cast<size_t>(count) * 2, 0);
    return count;
}

void SdlAudioBackend::applyVolume(const Voice& v) const {
    if (v.channel < 0) return;
    // With the listener off the channel runs on at volume 0, so sounds keep their timing. Adding
    // 0.5 rounds to the nearest step: 0.7 gives 89.6 + 0.5, cut to 90.
    Mix_Volume(v.channel, listener_ ? static_cast<int>(v.volume * MIX_MAX_VOLUME + 0.5f) : 0);
}

void SdlAudioBackend::start(SourceId source, std::shared_ptr<const AudioClip> clip, bool loop,
                            float volume, std::string_view /*objectName*/) {
    Voice& v = voices_[source];
    // A source has one sound at a time: starting it again cuts off the earlier one and reuses its
    // channel.
    if (v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] == source)
        Mix_HaltChannel(v.channel);
    v.clip = std::move(clip);
    v.loop = loop;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.chunk = v.clip ? chunkFor(v.clip) : nullptr;
    if (!v.chunk) return;
    if (v.channel < 0 || channelOwner_[static_cast<size_t>(v.channel)] != source)
        v.channel = freeChannel();
    channelOwner_[static_cast<size_t>(v.channel)] = source;
    applyVolume(v);
    Mix_PlayChannel(v.channel, v.chunk, loop ? -1 : 0);
    v.startedLooping = loop;
    v.startedAt = SDL_GetTicks64();
}

void SdlAudioBackend::stop(SourceId source) {
    auto it = voices_.find(source);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    if (v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] == source) {
        Mix_HaltChannel(v.channel);
        channelOwner_[static_cast<size_t>(v.channel)] = 0;
    }
    // With the voice gone, setVolume and setLoop ignore this source until it is started again.
    voices_.erase(it);
}

// A one-shot that was switched to looping and has just run out still counts as playing, which
// bridges the gap until update starts it again.
bool SdlAudioBackend::isPlaying(SourceId source) {
    auto it = voices_.find(source);
    return it != voices_.end() && it->second.channel >= 0 &&
           channelOwner_[static_cast<size_t>(it->second.channel)] == source &&
           (sounding(it->second) || (it->second.loop && it->second.chunk));
}

void SdlAudioBackend::setVolume(SourceId source, float volume) {
    auto it = voices_.find(source);
    if (it == voices_.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    applyVolume(it->second);
}

void SdlAudioBackend::setLoop(SourceId source, bool loop) {
    auto it = voices_.find(source);
    if (it == voices_.end() || it->second.loop == loop) return;
    Voice& v = it->second;
    v.loop = loop;
    // A one-shot under way needs nothing here: it ends by itself, and update starts it again if
    // loop is set by then.
    if (!sounding(v) || !v.startedLooping || !v.clip) return;
    if (loop) {
        Mix_ExpireChannel(v.channel, -1);  // looping again before the pass ran out
        return;
    }
    // Let the pass under way finish: stop the channel where this pass of the clip ends.
    auto length = static_cast<unsigned long long>(v.clip->length() * 1000.0f);
    if (length == 0) return;
    // For a 2000 ms clip started 5000 ms ago, the current pass is 1000 ms in, so the channel stops
    // after another 1000 ms. A zero length has to be ruled out first, as it would divide by zero.
    unsigned long long into = (SDL_GetTicks64() - v.startedAt) % length;
    Mix_ExpireChannel(v.channel, static_cast<int>(std::max(1ULL, length - into)));
}

void SdlAudioBackend::setListenerEnabled(bool enabled) {
    listener_ = enabled;
    for (auto& [id, v] : voices_)
        if (v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] == id) applyVolume(v);
}

void SdlAudioBackend::update() {
    for (auto& [id, v] : voices_) {
        if (!v.loop || v.startedLooping || !v.chunk || v.channel < 0) continue;
        // The single pass has to end before the endless loop begins, so nothing is cut off or
        // doubled.
        if (channelOwner_[static_cast<size_t>(v.channel)] != id || Mix_Playing(v.channel)) continue;
        Mix_PlayChannel(v.channel, v.chunk, -1);
        v.startedLooping = true;
        v.startedAt = SDL_GetTicks64();
    }
}

}  // namespace wf
