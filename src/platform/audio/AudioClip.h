#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/reflection/JsonFwd.h"
#include "platform/reflection/Resources.h"

namespace wf {

// A sound made by the game itself from a few numbers, so that it never lacks sound files.
// Stored as "<path>.clip.json", e.g.
//   {"kind": "tone", "frequency": 440, "seconds": 0.2, "volume": 0.8, "wave": "square"}
//   {"kind": "chirp", "frequency": 300, "toFrequency": 900, "seconds": 0.4}
//   {"kind": "noise", "seconds": 0.1, "volume": 0.5, "seed": 7}
//   {"kind": "music", "notes": [262, 330, 392, 0], "noteSeconds": 0.25, "seconds": 8}
//   {"kind": "mix", "layers": [{"kind": "tone", ...}, {"kind": "noise", "start": 0.05, ...}]}
// Frequencies in Hz; a music note of 0 is a rest, and the notes repeat to fill "seconds"
// (which defaults to one pass over them). "wave" is sine, square, triangle or saw.
// Shaping, for any kind: "attack" seconds of rise, then "decay" (seconds for the sound to fall
// to a third, 0 for none); "vibrato" Hz of pitch wobble by "vibratoDepth" (a fraction of the
// pitch). Noise may be filtered ("filter": lowpass or bandpass) at "frequency", sweeping to
// "toFrequency" when that is given. A mix adds its layers, each starting "start" seconds in;
// its length defaults to the end of the last layer.
struct AudioClip {
    enum class Kind { Tone, Noise, Chirp, Music, Mix };
    enum class Wave { Sine, Square, Triangle, Saw };
    enum class Filter { None, Lowpass, Bandpass };
    static constexpr int kSampleRate = 44100;

    std::string name;
    Kind kind = Kind::Tone;
    Wave wave = Wave::Sine;
    float frequency = 440;
    float toFrequency = 880;  // where a chirp ends
    float seconds = 0.2f;
    float volume = 0.8f;  // 0..1 of full scale
    std::vector<float> notes;
    float noteSeconds = 0.25f;
    std::uint32_t seed = 1;
    float attack = 0;   // seconds
    float decay = 0;    // seconds to a third (1/e); 0 holds the level
    float vibrato = 0;  // Hz
    float vibratoDepth = 0;
    Filter filter = Filter::None;
    bool sweeps = false;  // a filtered noise moves from frequency to toFrequency
    float start = 0;      // where a layer of a mix begins, seconds
    std::vector<AudioClip> layers;

    // Length in seconds.
    float length() const { return seconds; }
    size_t sampleCount() const;
    // Signed 16-bit mono samples at kSampleRate. Any thread; the same clip renders the same.
    std::vector<std::int16_t> renderPcm() const;

    // Reads the JSON form; null with `error` ("/field: expected ...") when it is not valid.
    static std::shared_ptr<AudioClip> fromJson(const Json& j, std::string name, std::string& error);
};

template <>
struct ResourceTraits<AudioClip> {
    static constexpr std::array<const char*, 1> kExtensions{".clip.json"};
    static std::shared_ptr<AudioClip> read(const std::filesystem::path& file, std::string name,
                                           std::string& error);
};

}  // namespace wf
