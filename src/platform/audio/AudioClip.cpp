/*
 * Turns JSON descriptions into clips and clips into 16-bit samples. Reading goes through
 * parseClip, which checks keys, names and ranges, and calls itself through readLayers for nested
 * clips; the first problem ends the read with a null clip and a message that starts with the path
 * of the field. Rendering goes through renderFloat, which builds the raw wave or noise sample by
 * sample, adds the rendered layers, then applies envelope, end ramps and volume. Only renderPcm
 * limits and rounds the result, so layers are summed at full precision.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>

#include "platform/reflection/JsonFile.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {
namespace {

constexpr float kMaxSeconds = 600;
constexpr float kNyquist = AudioClip::kSampleRate / 2.0f;
// Ramps at both ends of every sound and note, so that none starts or stops with a click.
constexpr float kRampSeconds = 0.005f;

// These lists stand in the order of the enums in AudioClip, because parseClip casts the index of
// the matching name straight to the enum. A new name needs the same place in both.
const char* const kKinds[] = {"tone", "noise", "chirp", "music", "mix"};
const char* const kFilters[] = {"none", "lowpass", "bandpass"};
const char* const kWaves[] = {"sine", "square", "triangle", "saw"};

// The phase counts cycles and may grow without limit; only its fraction matters. The triangle goes
// from -1 at 0 through 0 at 0.25 to 1 at 0.5, and back down.
float waveAt(AudioClip::Wave w, double phase) {
    double p = phase - std::floor(phase);  // cycles, 0..1
    switch (w) {
        case AudioClip::Wave::Sine:
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
        case AudioClip::Wave::Square:
            return p < 0.5 ? 1.0f : -1.0f;
        case AudioClip::Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case AudioClip::Wave::Saw:
            return static_cast<float>(2 * p - 1);
    }
    return 0;
}

// The gain for sample i of n. At 44100 Hz each ramp takes 220 samples, or half the sound when that
// is shorter, so the two never overlap. The first and last samples get 0; a sound of a single
// sample has no ramp and keeps its level.
float ramp(size_t i, size_t n) {
    size_t r = std::min<size_t>(static_cast<size_t>(kRampSeconds * AudioClip::kSampleRate), n / 2);
    if (r == 0) return 1;
    if (i < r) return static_cast<float>(i) / static_cast<float>(r);
    if (i >= n - r) return static_cast<float>(n - 1 - i) / static_cast<float>(r);
    return 1;
}

// Leaves `out` alone when the value is not a string or not in the list.
template <size_t N>
bool readName(const Json& j, const char* const (&names)[N], int& out) {
    if (!j.is_string()) return false;
    for (size_t i = 0; i < N; ++i)
        if (j.get<std::string>() == names[i]) {
            out = static_cast<int>(i);
            return true;
        }
    return false;
}

// Joins the names for an error message, as in "none, lowpass or bandpass".
template <size_t N>
std::string listOf(const char* const (&names)[N]) {
    std::string s;
    for (size_t i = 0; i < N; ++i)
        s += (i ? (i + 1 == N ? " or " : ", ") : "") + std::string(names[i]);
    return s;
}

// A missing key is fine and keeps the default already in `out`; false means the key is there with
// a bad value, and then `error` is set and `out` stays as it was.
bool readNumber(const Json& j, const char* key, float lo, float hi, float& out,
                std::string& error) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    // Written as "not inside the range" so that a NaN, which fails every comparison, is refused
    // too.
    if (!v.is_number() || !(v.get<float>() >= lo && v.get<float>() <= hi)) {
        std::ostringstream ss;
        ss << "/" << key << ": expected a number from " << lo << " to " << hi;
        error = ss.str();
        return false;
    }
    out = v.get<float>();
    return true;
}

}  // namespace

// 0.2 s gives 8820 samples; a negative length gives none.
size_t AudioClip::sampleCount() const {
    return static_cast<size_t>(std::lround(std::max(0.0f, seconds) * kSampleRate));
}

namespace {

// The highest cutoff the filter below stays stable at.
constexpr float kMaxCutoff = 7000;

// One clip as floats of -volume..volume, layers mixed in.
std::vector<float> renderFloat(const AudioClip& c) {
    using Kind = AudioClip::Kind;
    const size_t n = c.sampleCount();
    std::vector<float> out(n, 0.0f);
    const double dt = 1.0 / AudioClip::kSampleRate;
    // At least one sample, since the music case divides by this.
    const size_t noteSamples = std::max<size_t>(
        1, static_cast<size_t>(std::lround(c.noteSeconds * AudioClip::kSampleRate)));
    // Xorshift never leaves a state of 0, which would give a constant instead of noise, so seed 0
    // sounds the same as seed 1.
    std::uint32_t noise = c.seed ? c.seed : 1;
    double phase = 0;
    float low = 0, band = 0, low2 = 0, band2 = 0;  // the noise filter's state
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * dt;
        // How far through the clip this sample is, exactly 0 at the first and 1 at the last. A
        // single sample would divide by zero.
        const double along = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0;
        // A factor on the pitch: a depth of 0.05 moves 440 Hz between 418 and 462.
        const double wobble =
            c.vibrato > 0 ? 1 + c.vibratoDepth * std::sin(2 * std::numbers::pi * c.vibrato * t) : 1;
        float s = 0;
        switch (c.kind) {
            case Kind::Tone:
                s = waveAt(c.wave, phase);
                // The phase is summed step by step rather than computed as frequency times time,
                // so a changing pitch bends the wave without jumps.
                phase += c.frequency * wobble * dt;
                break;
            case Kind::Chirp:
                s = waveAt(c.wave, phase);
                // From 300 to 900 Hz, the pitch is 600 halfway through.
                phase += (c.frequency + (c.toFrequency - c.frequency) * along) * wobble * dt;
                break;
            case Kind::Noise: {
                // xorshift32: cheap, and the same seed gives the same hiss on every machine.
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                s = static_cast<float>(noise) / 2147483647.5f - 1.0f;
                if (c.filter == AudioClip::Filter::None) break;
                // A state-variable filter, its cutoff swept along the sound.
                double fc =
                    c.sweeps ? c.frequency + (c.toFrequency - c.frequency) * along : c.frequency;
                // The JSON allows frequencies up to half the sample rate, so higher cutoffs are
                // brought down here.
                fc = std::min<double>(fc, kMaxCutoff);
                auto f = static_cast<float>(2 * std::sin(std::numbers::pi * fc * dt));
                // Damping: a gentle knee for the low-pass, a broad band (about an octave).
                const float q = c.filter == AudioClip::Filter::Lowpass ? 0.7f : 1.3f;
                // The order matters: the low output uses the band value of the previous sample,
                // the high output uses the new low, and the band then takes in the new high.
                low += f * band;
                float high = s - low - q * band;
                band += f * high;
                if (c.filter == AudioClip::Filter::Lowpass) {
                    s = low;
                    break;
                }
                // A band-pass runs twice, for skirts steep enough to hear the band move.
                low2 += f * band2;
                float high2 = band - low2 - q * band2;
                band2 += f * high2;
                s = band2;
                break;
            }
            case Kind::Music: {
                if (c.notes.empty()) break;
                // With notes of 0.25 s, which is 11025 samples, sample 12000 is the 975th sample
                // of the second note. The remainder starts the tune again after its last note.
                size_t note = (i / noteSamples) % c.notes.size();
                size_t within = i % noteSamples;
                // Each note starts its wave afresh; the ramp below brings the level to 0 at the
                // seam, which hides the jump.
                if (within == 0) phase = 0;
                float f = c.notes[note];
                // A rest has to skip the wave: at 0 Hz the phase stands still, and a square wave
                // would hold a constant 1.
                if (f > 0) s = waveAt(c.wave, phase) * ramp(within, noteSamples);
                phase += f * wobble * dt;
                break;
            }
            case Kind::Mix:
                break;
        }
        out[i] = s;
    }
    if (c.kind == Kind::Noise && c.filter != AudioClip::Filter::None) {
        // Filtering takes most of the level away; a filtered hiss is as loud as its volume says.
        float top = 0;
        for (float v : out) top = std::max(top, std::fabs(v));
        // Scales the loudest sample to 1. This happens before layers are added, so they keep their
        // own levels; an all-zero result is left alone.
        if (top > 0)
            for (float& v : out) v /= top;
    }
    for (const AudioClip& layer : c.layers) {
        // A layer comes back with its own envelope, ramps and volume applied; those of this clip
        // then act on the sum.
        std::vector<float> part = renderFloat(layer);
        auto from = static_cast<size_t>(std::lround(layer.start * AudioClip::kSampleRate));
        // Whatever part of a layer runs past the end of this clip is cut off.
        for (size_t k = 0; k < part.size() && from + k < n; ++k) out[from + k] += part[k];
    }
    const float volume = std::clamp(c.volume, 0.0f, 1.0f);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / AudioClip::kSampleRate;
        // With an attack of 0.1 and a decay of 0.5, the gain is 0.5 at 0.05 s, 1 at 0.1 s and
        // about 0.37 at 0.6 s. With neither set it stays 1.
        float envelope = 1;
        if (c.attack > 0 && t < c.attack)
            envelope = t / c.attack;
        else if (c.decay > 0)
            envelope = std::exp(-(t - c.attack) / c.decay);
        out[i] *= envelope * ramp(i, n) * volume;
    }
    return out;
}

}  // namespace

// Layers can add up to more than full scale. The clamp flattens such peaks, where the cast to 16
// bits alone could not hold them.
std::vector<std::int16_t> AudioClip::renderPcm() const {
    std::vector<float> mixed = renderFloat(*this);
    std::vector<std::int16_t> out(mixed.size());
    for (size_t i = 0; i < mixed.size(); ++i)
        out[i] = static_cast<std::int16_t>(
            std::lround(std::clamp(mixed[i] * 32767.0f, -32767.0f, 32767.0f)));
    return out;
}

namespace {

// The outermost clip has depth 0, so lists of layers are accepted at depths 0 to 3 and a clip at
// depth 4 can have none. This also bounds the recursion of both parsing and rendering for clips
// read from JSON.
constexpr int kMaxLayerDepth = 4;

std::shared_ptr<AudioClip> parseClip(const Json& j, std::string name, std::string& error,
                                     int depth);

// The layers of a mix, each read as a clip of its own; errors say which layer.
bool readLayers(const Json& j, AudioClip& clip, std::string& error, int depth) {
    // Layers are optional here for every kind; parseClip insists on them for a mix.
    if (!j.contains("layers")) return true;
    const Json& ls = j["layers"];
    if (!ls.is_array() || ls.empty()) {
        error = "/layers: expected a list of clips";
        return false;
    }
    if (depth >= kMaxLayerDepth) {
        error = "/layers: mixes nest at most " + std::to_string(kMaxLayerDepth) + " deep";
        return false;
    }
    for (size_t i = 0; i < ls.size(); ++i) {
        std::string inner;
        auto layer = parseClip(ls[i], clip.name, inner, depth + 1);
        if (!layer) {
            // The inner message starts with its own path, so a bad wave in the second layer reads
            // "/layers/1/wave: expected ...".
            error = "/layers/" + std::to_string(i) + inner;
            return false;
        }
        clip.layers.push_back(std::move(*layer));
    }
    return true;
}

std::shared_ptr<AudioClip> parseClip(const Json& j, std::string name, std::string& error,
                                     int depth) {
    using Kind = AudioClip::Kind;
    using Wave = AudioClip::Wave;
    using Filter = AudioClip::Filter;
    if (!j.is_object()) {
        error = "/: expected a clip {\"kind\": ..., \"seconds\": ...}";
        return nullptr;
    }
    static const char* const kKeys[] = {"kind",         "wave",   "frequency", "toFrequency",
                                        "seconds",      "volume", "notes",     "noteSeconds",
                                        "seed",         "attack", "decay",     "vibrato",
                                        "vibratoDepth", "filter", "start",     "layers"};
    // Unknown keys are errors, so that a misspelt one is reported instead of quietly leaving a
    // default in place. A new field has to be added to the list above as well.
    for (auto& item : j.items()) {
        const std::string& key = item.key();
        if (std::find_if(std::begin(kKeys), std::end(kKeys),
                         [&](const char* k) { return key == k; }) == std::end(kKeys)) {
            error = "/" + key + ": expected one of " + listOf(kKeys);
            return nullptr;
        }
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    int index = 0;
    if (!j.contains("kind") || !readName(j["kind"], kKinds, index)) {
        error = "/kind: expected " + listOf(kKinds);
        return nullptr;
    }
    clip->kind = static_cast<Kind>(index);
    if (j.contains("wave")) {
        if (!readName(j["wave"], kWaves, index)) {
            error = "/wave: expected " + listOf(kWaves);
            return nullptr;
        }
        clip->wave = static_cast<Wave>(index);
    }
    if (j.contains("filter")) {
        if (!readName(j["filter"], kFilters, index)) {
            error = "/filter: expected " + listOf(kFilters);
            return nullptr;
        }
        clip->filter = static_cast<Filter>(index);
    }
    if (!readNumber(j, "frequency", 1, kNyquist, clip->frequency, error) ||
        !readNumber(j, "toFrequency", 1, kNyquist, clip->toFrequency, error) ||
        !readNumber(j, "volume", 0, 1, clip->volume, error) ||
        !readNumber(j, "noteSeconds", 0.01f, 60, clip->noteSeconds, error) ||
        !readNumber(j, "attack", 0, kMaxSeconds, clip->attack, error) ||
        !readNumber(j, "decay", 0, kMaxSeconds, clip->decay, error) ||
        !readNumber(j, "vibrato", 0, 100, clip->vibrato, error) ||
        !readNumber(j, "vibratoDepth", 0, 1, clip->vibratoDepth, error) ||
        !readNumber(j, "start", 0, kMaxSeconds, clip->start, error))
        return nullptr;
    // The field has a default, so its value can't tell whether a sweep was asked for; the presence
    // of the key can. A chirp doesn't look at this flag and moves to the default when no target is
    // given.
    clip->sweeps = j.contains("toFrequency");
    if (!readLayers(j, *clip, error, depth)) return nullptr;
    if (clip->kind == Kind::Mix && clip->layers.empty()) {
        error = "/layers: expected the layers of the mix";
        return nullptr;
    }
    if (j.contains("seed")) {
        long long seed = 0;
        std::string err;
        // The bounds are the full range of the 32-bit seed, so the cast below loses nothing.
        if (!readInteger(j["seed"], 0, std::numeric_limits<std::uint32_t>::max(), seed, err)) {
            error = "/seed: expected a whole number from 0 to 4294967295";
            return nullptr;
        }
        clip->seed = static_cast<std::uint32_t>(seed);
    }
    if (j.contains("notes")) {
        const Json& ns = j["notes"];
        if (!ns.is_array() || ns.empty()) {
            error = "/notes: expected a list of frequencies (0 for a rest)";
            return nullptr;
        }
        for (size_t i = 0; i < ns.size(); ++i) {
            if (!ns[i].is_number() || ns[i].get<float>() < 0 || ns[i].get<float>() > kNyquist) {
                std::ostringstream ss;
                ss << "/notes/" << i << ": expected a frequency from 0 to " << kNyquist;
                error = ss.str();
                return nullptr;
            }
            clip->notes.push_back(ns[i].get<float>());
        }
    }
    if (clip->kind == Kind::Music && clip->notes.empty()) {
        error = "/notes: expected the notes of the music";
        return nullptr;
    }
    // The length comes last because its defaults need the notes, the note length and the layers
    // read above. Four notes of 0.25 s make 1 s.
    if (j.contains("seconds")) {
        if (!readNumber(j, "seconds", 0.001f, kMaxSeconds, clip->seconds, error)) return nullptr;
    } else if (clip->kind == Kind::Music) {
        clip->seconds =
            std::min(kMaxSeconds, clip->noteSeconds * static_cast<float>(clip->notes.size()));
    } else if (clip->kind == Kind::Mix) {
        // A layer of 0.2 s starting at 0.5 makes the mix last at least 0.7 s. The latest end
        // counts, whichever layer it belongs to.
        float end = 0;
        for (const AudioClip& layer : clip->layers)
            end = std::max(end, layer.start + layer.seconds);
        clip->seconds = std::min(kMaxSeconds, end);
    } else {
        error = "/seconds: expected the length in seconds";
        return nullptr;
    }
    return clip;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromJson(const Json& j, std::string name,
                                               std::string& error) {
    return parseClip(j, std::move(name), error, 0);
}

std::shared_ptr<AudioClip> ResourceTraits<AudioClip>::read(const std::filesystem::path& file,
                                                           std::string name, std::string& error) {
    // A file that can't be read as JSON ends here, with the message left in `error` by the reader.
    auto parsed = readJsonFile(file, error);
    if (!parsed) return nullptr;
    Json& j = *parsed;
    return AudioClip::fromJson(j, std::move(name), error);
}

}  // namespace wf
