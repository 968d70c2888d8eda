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

const char* const kKinds[] = {"tone", "noise", "chirp", "music"};
const char* const kWaves[] = {"sine", "square", "triangle", "saw"};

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

float ramp(size_t i, size_t n) {
    size_t r = std::min<size_t>(static_cast<size_t>(kRampSeconds * AudioClip::kSampleRate), n / 2);
    if (r == 0) return 1;
    if (i < r) return static_cast<float>(i) / static_cast<float>(r);
    if (i >= n - r) return static_cast<float>(n - 1 - i) / static_cast<float>(r);
    return 1;
}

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

template <size_t N>
std::string listOf(const char* const (&names)[N]) {
    std::string s;
    for (size_t i = 0; i < N; ++i)
        s += (i ? (i + 1 == N ? " or " : ", ") : "") + std::string(names[i]);
    return s;
}

bool readNumber(const Json& j, const char* key, float lo, float hi, float& out,
                std::string& error) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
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

size_t AudioClip::sampleCount() const {
    return static_cast<size_t>(std::lround(std::max(0.0f, seconds) * kSampleRate));
}

std::vector<std::int16_t> AudioClip::renderPcm() const {
    const size_t n = sampleCount();
    std::vector<std::int16_t> out(n);
    const double dt = 1.0 / kSampleRate;
    const float amplitude = std::clamp(volume, 0.0f, 1.0f) * 32767.0f;
    const size_t noteSamples =
        std::max<size_t>(1, static_cast<size_t>(std::lround(noteSeconds * kSampleRate)));
    std::uint32_t noise = seed ? seed : 1;
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        float s = 0;
        switch (kind) {
            case Kind::Tone:
                s = waveAt(wave, phase);
                phase += frequency * dt;
                break;
            case Kind::Chirp: {
                double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0;
                s = waveAt(wave, phase);
                phase += (frequency + (toFrequency - frequency) * t) * dt;
                break;
            }
            case Kind::Noise:
                // xorshift32: cheap, and the same seed gives the same hiss on every machine.
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                s = static_cast<float>(noise) / 2147483647.5f - 1.0f;
                break;
            case Kind::Music: {
                if (notes.empty()) break;
                size_t note = (i / noteSamples) % notes.size();
                size_t within = i % noteSamples;
                if (within == 0) phase = 0;
                float f = notes[note];
                if (f > 0) s = waveAt(wave, phase) * ramp(within, noteSamples);
                phase += f * dt;
                break;
            }
        }
        float v = std::clamp(s * ramp(i, n) * amplitude, -32767.0f, 32767.0f);
        out[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return out;
}

std::shared_ptr<AudioClip> AudioClip::fromJson(const Json& j, std::string name,
                                               std::string& error) {
    if (!j.is_object()) {
        error = "/: expected a clip {\"kind\": ..., \"seconds\": ...}";
        return nullptr;
    }
    static const char* const kKeys[] = {"kind",   "wave",  "frequency",   "toFrequency", "seconds",
                                        "volume", "notes", "noteSeconds", "seed"};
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
    if (!readNumber(j, "frequency", 1, kNyquist, clip->frequency, error) ||
        !readNumber(j, "toFrequency", 1, kNyquist, clip->toFrequency, error) ||
        !readNumber(j, "volume", 0, 1, clip->volume, error) ||
        !readNumber(j, "noteSeconds", 0.01f, 60, clip->noteSeconds, error))
        return nullptr;
    if (j.contains("seed")) {
        long long seed = 0;
        std::string err;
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
    if (j.contains("seconds")) {
        if (!readNumber(j, "seconds", 0.001f, kMaxSeconds, clip->seconds, error)) return nullptr;
    } else if (clip->kind == Kind::Music) {
        clip->seconds =
            std::min(kMaxSeconds, clip->noteSeconds * static_cast<float>(clip->notes.size()));
    } else {
        error = "/seconds: expected the length in seconds";
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AudioClip> ResourceTraits<AudioClip>::read(const std::filesystem::path& file,
                                                           std::string name, std::string& error) {
    auto parsed = readJsonFile(file, error);
    if (!parsed) return nullptr;
    Json& j = *parsed;
    return AudioClip::fromJson(j, std::move(name), error);
}

}  // namespace wf
