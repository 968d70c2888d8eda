#pragma once

namespace wf {

// Where audio sources send their sound.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
};

// Plays nothing; records what would have played.
class HeadlessAudioBackend : public AudioBackend {};

}  // namespace wf
