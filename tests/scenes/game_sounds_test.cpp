#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/HealthBar.h"
#include "core/StaticVariables.h"
#include "fight/EnemyNewAI.h"
#include "fight/PlatformerCharacter2D.h"
#include "fight/StrikeSound.h"
#include "frontend/AudioScript.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "support/SceneHarness.h"

// The sounds a player hears in a fight and on the results screen, as the game renders them, told
// apart by what they sound like: how they start and fade, whether they ring or hiss, how high
// they are and whether their pitch moves.

namespace {

constexpr int kFrame = 1024;
constexpr float kRate = wf::AudioClip::kSampleRate;

void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> w = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> x = 1;
            for (size_t k = 0; k < len / 2; ++k, x *= w) {
                auto u = a[i + k], v = a[i + k + len / 2] * x;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

struct Character {
    float seconds = 0;
    float peakAt = 0;        // seconds from the start to the loudest 10 ms
    float onsetShare = 0;    // loudness of the first 20 ms against the loudest
    float halfEnergyAt = 0;  // seconds until half the energy has sounded
    float tonality = 0;      // the strongest frequency's share of the power: a ring, not a hiss
    float centroid = 0;      // Hz
    float pitchLow = 0, pitchHigh = 0;  // the strongest frequency's range over loud frames
    std::vector<double> bands;          // energy share per third of an octave from 50 Hz
};

Character characterOf(const wf::AudioClip& clip) {
    std::vector<std::int16_t> pcm = clip.renderPcm();
    Character c;
    c.seconds = static_cast<float>(pcm.size()) / kRate;

    const size_t win = static_cast<size_t>(kRate * 0.01f);
    std::vector<double> rms;
    double total = 0;
    for (size_t i = 0; i + win <= pcm.size(); i += win) {
        double e = 0;
        for (size_t k = 0; k < win; ++k) e += double(pcm[i + k]) * pcm[i + k];
        rms.push_back(std::sqrt(e / win));
        total += e;
    }
    size_t loudest = std::max_element(rms.begin(), rms.end()) - rms.begin();
    c.peakAt = static_cast<float>(loudest) * 0.01f;
    c.onsetShare = static_cast<float>(std::max(rms[0], rms[1]) / rms[loudest]);
    double run = 0;
    for (size_t i = 0; i < rms.size(); ++i) {
        run += rms[i] * rms[i] * win;
        if (run >= total / 2) {
            c.halfEnergyAt = static_cast<float>(i + 1) * 0.01f;
            break;
        }
    }

    c.bands.assign(24, 0);
    double toneSum = 0, weightSum = 0, centroidSum = 0, powerSum = 0;
    c.pitchLow = 1e9f;
    double loudestFrame = 0;
    std::vector<std::pair<double, float>> frames;  // frame power, strongest frequency
    for (size_t start = 0; start + kFrame <= pcm.size(); start += kFrame / 2) {
        std::vector<std::complex<double>> a(kFrame);
        for (int i = 0; i < kFrame; ++i) {
            double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (kFrame - 1));
            a[i] = pcm[start + i] * hann;
        }
        fft(a);
        double power = 0, best = 0;
        float strongest = 0;
        for (int k = 1; k < kFrame / 2; ++k) {
            double f = k * kRate / kFrame, p = std::norm(a[k]) + 1e-9;
            if (f < 50 || f > 12000) continue;
            power += p;
            centroidSum += f * p;
            int band = std::clamp(static_cast<int>(3 * std::log2(f / 50)), 0, 23);
            c.bands[band] += p;
            if (p > best) best = p, strongest = static_cast<float>(f);
        }
        powerSum += power;
        // Three bins: a steady tone's window spreads it over its neighbours.
        double around = 0;
        int at = static_cast<int>(std::lround(strongest * kFrame / kRate));
        for (int k = std::max(1, at - 1); k <= std::min(kFrame / 2 - 1, at + 1); ++k)
            around += std::norm(a[k]);
        toneSum += around;
        weightSum += power;
        frames.push_back({power, strongest});
        loudestFrame = std::max(loudestFrame, power);
    }
    c.tonality = static_cast<float>(toneSum / weightSum);
    c.centroid = static_cast<float>(centroidSum / powerSum);
    for (double& b : c.bands) b /= powerSum;
    for (auto [power, f] : frames)
        if (power > loudestFrame * 0.1) {
            c.pitchLow = std::min(c.pitchLow, f);
            c.pitchHigh = std::max(c.pitchHigh, f);
        }
    return c;
}

// How alike two sounds' spectra are: 1 for the same shape.
double likeness(const Character& a, const Character& b) {
    double dot = 0, na = 0, nb = 0;
    for (size_t i = 0; i < a.bands.size(); ++i) {
        double x = std::sqrt(a.bands[i]), y = std::sqrt(b.bands[i]);
        dot += x * y;
        na += x * x;
        nb += y * y;
    }
    return dot / std::sqrt(na * nb);
}

struct Heard {
    std::string what;
    std::shared_ptr<wf::AudioClip> clip;
};

// Every sound of the kinds below as the shipped scenes wire them.
std::vector<Heard> shippedSounds() {
    std::vector<Heard> out;
    {
        wf::test::SceneHarness h;
        h.store().setString("UKCat", "UKCat");
        EXPECT_TRUE(h.load("Gameplayfighting"));
        const char* rival = "Opponents/UKCat/EnemyRooster";
        out.push_back({"hit", h.get<PlatformerCharacter2D>("PlayerCat")->hit.at(0)});
        for (auto& clip : h.get<EnemyNewAI>(rival)->hit) out.push_back({"hit", clip});
        for (const char* fighter : {"PlayerCat", rival}) {
            StrikeSound* strike = h.get<StrikeSound>(fighter);
            out.push_back({"whoosh", strike && strike->source ? strike->source->clip() : nullptr});
        }
        out.push_back({"crow", h.get<AudioScript>("Main Camera")->RoosterCrow1});
        out.push_back({"click", h.get<AudioScript>("Main Camera")->buttonClick});
    }
    {
        wf::test::SceneHarness h;
        EXPECT_TRUE(h.load("GameOver"));
        out.push_back({"coin", h.get<wf::AudioSource>("Canvas/Coins")->clip()});
        out.push_back({"crow", h.get<AudioScript>("Main Camera")->RoosterCrow1});
    }
    return out;
}

TEST(GameSounds, EachKindSoundsLikeWhatItIs) {
    for (const Heard& s : shippedSounds()) {
        SCOPED_TRACE(s.what);
        ASSERT_NE(s.clip, nullptr);
        SCOPED_TRACE(s.clip->name);
        Character c = characterOf(*s.clip);
        if (s.what == "hit") {
            // A thud: at full strength at once, over in a blink, low.
            EXPECT_LE(c.peakAt, 0.03f);
            EXPECT_LE(c.halfEnergyAt, 0.06f);
            EXPECT_LT(c.seconds, 0.3f);
            EXPECT_LT(c.centroid, 700.0f);
        } else if (s.what == "whoosh") {
            // Air: a hiss that swells and dies away.
            EXPECT_LT(c.tonality, 0.3f);
            EXPECT_LT(c.onsetShare, 0.3f);
            EXPECT_GT(c.peakAt, c.seconds * 0.25f);
            EXPECT_LT(c.seconds, 0.5f);
        } else if (s.what == "coin") {
            // A bright ring, short.
            EXPECT_GT(c.tonality, 0.5f);
            EXPECT_GT(c.centroid, 900.0f);
            EXPECT_LT(c.seconds, 0.4f);
        } else if (s.what == "crow") {
            // A long call whose pitch climbs and falls.
            EXPECT_GT(c.tonality, 0.5f);
            EXPECT_GT(c.seconds, 0.6f);
            EXPECT_GT(c.pitchHigh, c.pitchLow * 1.3f);
        }
    }
}

// What a listener would tell two sounds apart by; empty when they sound alike.
std::vector<std::string> differences(const Character& a, const Character& b) {
    auto ratio = [](float x, float y) { return std::max(x, y) / std::max(1e-6f, std::min(x, y)); };
    std::vector<std::string> out;
    if (likeness(a, b) < 0.8) out.push_back("spectrum");
    if (std::fabs(a.tonality - b.tonality) > 0.3f) out.push_back("ring or hiss");
    if (ratio(a.seconds, b.seconds) > 2) out.push_back("length");
    if (std::fabs(a.peakAt / a.seconds - b.peakAt / b.seconds) > 0.2f) out.push_back("swell");
    return out;
}

TEST(GameSounds, NoTwoKindsSoundAlike) {
    std::vector<Heard> sounds = shippedSounds();
    for (size_t i = 0; i < sounds.size(); ++i)
        for (size_t j = i + 1; j < sounds.size(); ++j) {
            if (sounds[i].what == sounds[j].what || !sounds[i].clip || !sounds[j].clip) continue;
            SCOPED_TRACE(sounds[i].what + " " + sounds[i].clip->name + " / " + sounds[j].what +
                         " " + sounds[j].clip->name);
            EXPECT_NE(sounds[i].clip.get(), sounds[j].clip.get())
                << "one clip for two kinds of sound";
            EXPECT_FALSE(
                differences(characterOf(*sounds[i].clip), characterOf(*sounds[j].clip)).empty());
        }
}

// In the fight each blow is heard twice: the whoosh as it is thrown (either fighter's) and a thud
// on the one it lands on.
TEST(GameSounds, ABlowWhooshesAsItIsThrownAndThudsWhereItLands) {
    wf::test::ProcessGuard guard;       // made before the values it puts back are changed
    StaticVariables::LevelCounter = 3;  // blows take health
    StaticVariables::enemy1attack = false;
    wf::test::SceneHarness h;
    h.store().setString("UKCat", "UKCat");
    ASSERT_TRUE(h.load("Gameplayfighting"));
    auto& audio = dynamic_cast<wf::HeadlessAudioBackend&>(h.engine().service<wf::AudioBackend>());
    auto plays = [&](const std::string& object, const std::string& clip) {
        int n = 0;
        for (const wf::AudioEvent& e : audio.events())
            n += e.what == "play" && e.object == object && e.clip.rfind(clip, 0) == 0;
        return n;
    };
    wf::GameObject* player = h.object("PlayerCat");
    wf::GameObject* rival = h.object("Opponents/UKCat/EnemyRooster");
    auto health = [](wf::GameObject* f) { return HealthBar::of(*f)->fillAmount(); };

    auto gap = [&] {
        return wf::Vec3::distance(player->transform().position(), rival->transform().position());
    };
    auto* playerWhoosh = h.get<wf::AudioSource>("PlayerCat/Whoosh");
    auto* rivalWhoosh = h.get<wf::AudioSource>("Opponents/UKCat/EnemyRooster/Whoosh");
    // The player's punch, thrown as the rival comes in.
    ASSERT_TRUE(h.runUntil([&] { return gap() <= 2.3f; }, 5));
    EXPECT_FALSE(playerWhoosh->isPlaying()) << "nothing thrown yet";
    float before = health(rival);
    ASSERT_TRUE(h.press("Canvas/Controls/Punch"));
    h.frames(3);
    EXPECT_TRUE(playerWhoosh->isPlaying()) << "thrown";
    ASSERT_TRUE(h.runUntil([&] { return health(rival) < before; }, 2));
    h.frames(2);
    EXPECT_GE(plays("EnemyRooster", "Hit"), 1) << "landed";

    // The rival swings back.
    audio.clearEvents();
    before = health(player);
    bool swung = false;
    ASSERT_TRUE(h.runUntil(
        [&] {
            swung = swung || rivalWhoosh->isPlaying();
            return health(player) < before;
        },
        5));
    EXPECT_TRUE(swung) << "thrown";
    EXPECT_GE(plays("PlayerCat", "Hit"), 1) << "landed";
}

}  // namespace
