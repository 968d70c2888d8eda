/*
 * Covers sound from its JSON description to its playback. Clips are parsed with
 * AudioClip::fromJson and rendered to 16-bit samples, which the tests judge by sign changes, peak
 * and energy rather than against stored waveforms. Sources then play clips on an engine whose
 * headless backend records events with their time and whether they were heard; running the engine
 * forward lets sounds end. The last tests build scenes from JSON, where a clip is named by its
 * resource path and a wrong path fails the build.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/Resources.h"
#include "platform/reflection/SceneLoader.h"
#include "platform/setup/PlatformTypes.h"
#include "support/LogMatchers.h"
#include "support/TempDir.h"

using ::testing::HasSubstr;
using wf::test::HasLine;

namespace wf {
namespace {

// Sets just a name and a length, since the playback tests care when a sound ends and not how it
// sounds.
std::shared_ptr<AudioClip> clipOf(const char* name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->seconds = seconds;
    return c;
}

// The cast is unchecked, so the engine must be running the headless backend; with another one this
// is undefined behaviour.
HeadlessAudioBackend& recorder(Engine& e) {
    return static_cast<HeadlessAudioBackend&>(e.service<wf::AudioBackend>());
}

// Flattens an event to text such as "Main Camera click play", leaving out time and heard, which
// tests read from events() directly.
std::vector<std::string> whats(const HeadlessAudioBackend& b) {
    std::vector<std::string> out;
    for (auto& e : b.events()) out.push_back(e.object + " " + e.clip + " " + e.what);
    return out;
}

// Counts neighbouring samples of which one is negative and the other is not. Zero counts as not
// negative, so 5, 0, -3 gives one crossing and silence gives none. A plain tone crosses twice a
// cycle, which turns the count into a frequency.
int zeroCrossings(const std::vector<std::int16_t>& pcm) {
    int n = 0;
    for (size_t i = 1; i < pcm.size(); ++i) n += (pcm[i - 1] < 0) != (pcm[i] < 0);
    return n;
}

// Widens before taking the absolute value, because -32768 has no positive counterpart in 16 bits.
// Empty input gives 0.
int peak(const std::vector<std::int16_t>& pcm) {
    int p = 0;
    for (auto s : pcm) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

TEST(AudioClip, RendersTheLengthPitchAndLoudnessItDescribes) {
    std::string error;
    auto tone = AudioClip::fromJson(
        Json::parse(R"({"kind": "tone", "frequency": 440, "seconds": 0.5, "volume": 0.5})"), "beep",
        error);
    ASSERT_NE(tone, nullptr) << error;
    auto pcm = tone->renderPcm();
    EXPECT_EQ(pcm.size(), 22050u);
    EXPECT_NEAR(zeroCrossings(pcm), 440, 3);  // two crossings a cycle, 220 cycles
    EXPECT_NEAR(peak(pcm), 0.5 * 32767, 200);

    auto chirp = AudioClip::fromJson(
        Json::parse(R"({"kind": "chirp", "frequency": 200, "toFrequency": 600, "seconds": 1})"),
        "rise", error);
    ASSERT_NE(chirp, nullptr) << error;
    auto c = chirp->renderPcm();
    // The pitch climbs evenly from 200 to 600 Hz and passes 400 halfway, so the halves average 300
    // and 500 Hz.
    std::vector<std::int16_t> first(c.begin(), c.begin() + 22050),
        second(c.begin() + 22050, c.end());
    EXPECT_NEAR(zeroCrossings(first), 2 * 0.5 * 300, 4);   // mean 300 Hz over the first half
    EXPECT_NEAR(zeroCrossings(second), 2 * 0.5 * 500, 4);  // mean 500 Hz over the second

    // Two notes of 0.5 s make one second; frequency 0 is a rest, so the second 22050 samples must
    // be silent.
    auto music = AudioClip::fromJson(
        Json::parse(R"({"kind": "music", "notes": [440, 0], "noteSeconds": 0.5})"), "tune", error);
    ASSERT_NE(music, nullptr) << error;
    EXPECT_FLOAT_EQ(music->length(), 1.0f) << "defaults to one pass over the notes";
    auto m = music->renderPcm();
    EXPECT_GT(peak(std::vector<std::int16_t>(m.begin(), m.begin() + 22050)), 10000);
    EXPECT_EQ(peak(std::vector<std::int16_t>(m.begin() + 22050, m.end())), 0) << "a rest is silent";

    auto noise =
        AudioClip::fromJson(Json::parse(R"({"kind": "noise", "seconds": 0.1})"), "hiss", error);
    ASSERT_NE(noise, nullptr) << error;
    // Two renders must match sample for sample, so the noise has to come from a repeatable
    // sequence, not from a generator that runs on between calls.
    EXPECT_EQ(noise->renderPcm(), noise->renderPcm());
    // 0.1 s is 4410 samples, and independent samples would change sign about half the time, near
    // 2200, so the bound leaves wide room.
    EXPECT_GT(zeroCrossings(noise->renderPcm()), 1000);
}

// Sums the squared samples between two times in seconds. The end is capped at the clip's length,
// so a window past it gives 0 instead of reading out of bounds. Compare windows of equal length,
// as the sum is not averaged.
double energy(const std::vector<std::int16_t>& pcm, double from, double to) {
    double e = 0;
    auto a = static_cast<size_t>(from * AudioClip::kSampleRate);
    auto b = std::min(pcm.size(), static_cast<size_t>(to * AudioClip::kSampleRate));
    for (size_t i = a; i < b; ++i) e += double(pcm[i]) * pcm[i];
    return e;
}

TEST(AudioClip, ShapesFilterAndMixes) {
    std::string error;
    // A failed parse is recorded as a test failure and gives no samples, so renderPcm is not
    // called on a null pointer.
    auto clip = [&](const char* json) {
        auto c = AudioClip::fromJson(Json::parse(json), "x", error);
        EXPECT_NE(c, nullptr) << json << ": " << error;
        return c ? c->renderPcm() : std::vector<std::int16_t>{};
    };
    auto fading = clip(R"({"kind": "tone", "seconds": 0.4, "decay": 0.05})");
    EXPECT_GT(energy(fading, 0, 0.1), 50 * energy(fading, 0.2, 0.3)) << "decay fades it";
    auto swelling = clip(R"({"kind": "tone", "seconds": 0.4, "attack": 0.3})");
    // Energy goes with the square of the amplitude, so a quarter of the energy means half the
    // amplitude.
    EXPECT_LT(energy(swelling, 0, 0.1), energy(swelling, 0.2, 0.3) / 4) << "attack rises";

    auto white = clip(R"({"kind": "noise", "seconds": 0.5})");
    auto dull = clip(R"({"kind": "noise", "seconds": 0.5, "filter": "lowpass", "frequency": 300})");
    EXPECT_LT(zeroCrossings(dull) * 10, zeroCrossings(white));
    // No volume is given, so the peak is held against the default of 0.8. Filtering takes out much
    // of the noise, so the result has to be scaled back up to reach it.
    EXPECT_NEAR(peak(dull), 0.8 * 32767, 300) << "a filtered hiss keeps its volume";
    auto rising = clip(R"({"kind": "noise", "seconds": 1, "filter": "bandpass",
                           "frequency": 200, "toFrequency": 4000})");
    std::vector<std::int16_t> early(rising.begin(), rising.begin() + 11025),
        late(rising.end() - 11025, rising.end());
    EXPECT_LT(zeroCrossings(early) * 4, zeroCrossings(late)) << "the band sweeps up";

    // The second layer ends at 0.3 + 0.2 = 0.5 s, which sets the length; the first has no start
    // and begins at 0.
    auto mix = AudioClip::fromJson(Json::parse(R"({"kind": "mix", "layers": [
        {"kind": "tone", "seconds": 0.1}, {"kind": "tone", "start": 0.3, "seconds": 0.2}]})"),
                                   "x", error);
    ASSERT_NE(mix, nullptr) << error;
    EXPECT_FLOAT_EQ(mix->length(), 0.5f) << "to the end of the last layer";
    auto m = mix->renderPcm();
    EXPECT_GT(energy(m, 0, 0.1), 0);
    // The window stays 10 ms clear of both layers, so rounding at their edges cannot let a sample
    // in.
    EXPECT_EQ(energy(m, 0.11, 0.29), 0) << "silence between the layers";
    EXPECT_GT(energy(m, 0.3, 0.5), 0);
}

TEST(AudioClip, BadDescriptionsSayWhatWasExpected) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Errors open with the path to the offending value, list positions counted from 0, so
    // /layers/1/seconds is the second layer's length. 4294967296 is 2^32, one more than the
    // largest seed. The last case nests five mixes, and its path stops at the layers of the fifth.
    const Case cases[] = {
        {R"({"seconds": 1})", "/kind: expected tone, noise, chirp, music or mix"},
        {R"({"kind": "beep", "seconds": 1})", "/kind: expected tone, noise, chirp, music or mix"},
        {R"({"kind": "tone"})", "/seconds: expected the length in seconds"},
        {R"({"kind": "tone", "seconds": -1})", "/seconds: expected a number from 0.001 to 600"},
        {R"({"kind": "tone", "seconds": 1, "volume": 2})",
         "/volume: expected a number from 0 to 1"},
        {R"({"kind": "tone", "seconds": 1, "frequency": 30000})",
         "/frequency: expected a number from 1 to 22050"},
        {R"({"kind": "tone", "seconds": 1, "wave": "round"})",
         "/wave: expected sine, square, triangle or saw"},
        {R"({"kind": "music"})", "/notes: expected the notes of the music"},
        {R"({"kind": "noise", "seconds": 1, "seed": 4294967296})",
         "/seed: expected a whole number from 0 to 4294967295"},
        {R"({"kind": "noise", "seconds": 1, "seed": -1})",
         "/seed: expected a whole number from 0 to 4294967295"},
        {R"({"kind": "music", "notes": [440, "a"]})",
         "/notes/1: expected a frequency from 0 to 22050"},
        {R"({"kind": "tone", "seconds": 1, "pitch": 3})",
         "/pitch: expected one of kind, wave, frequency, toFrequency, seconds, volume, notes, "
         "noteSeconds, seed, attack, decay, vibrato, vibratoDepth, filter, start or layers"},
        {R"({"kind": "noise", "seconds": 1, "filter": "highpass"})",
         "/filter: expected none, lowpass or bandpass"},
        {R"({"kind": "tone", "seconds": 1, "decay": -0.1})",
         "/decay: expected a number from 0 to 600"},
        {R"({"kind": "mix"})", "/layers: expected the layers of the mix"},
        {R"({"kind": "mix", "layers": {}})", "/layers: expected a list of clips"},
        {R"({"kind": "mix", "layers": [{"kind": "tone", "seconds": 1}, {"kind": "tone"}]})",
         "/layers/1/seconds: expected the length in seconds"},
        {R"({"kind": "mix", "layers": [{"kind": "mix", "layers": [{"kind": "mix", "layers": [
            {"kind": "mix", "layers": [{"kind": "mix", "layers": [
            {"kind": "tone", "seconds": 1}]}]}]}]}]})",
         "/layers/0/layers/0/layers/0/layers/0/layers: mixes nest at most 4 deep"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AudioClip::fromJson(Json::parse(c.json), "x", error), nullptr) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST(AudioClip, LoadsByPathAndFailsWithTheFileNamed) {
    test::TempDir dir;
    dir.write("Audio/click.clip.json", R"({"kind": "tone", "seconds": 0.05})");
    dir.write("Audio/broken.clip.json", R"({"kind": "tone"})");
    Resources resources(dir.path());
    // The path leaves off .clip.json, and the clip is named after its last part.
    auto click = resources.load<AudioClip>("Audio/click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->name, "click");
    EXPECT_FLOAT_EQ(click->length(), 0.05f);

    LogCapture log;
    // A broken description comes back as null; the reason goes to the log with the file name
    // before it.
    EXPECT_EQ(resources.load<AudioClip>("Audio/broken"), nullptr);
    EXPECT_THAT(log,
                HasLine(HasSubstr("broken.clip.json: /seconds: expected the length in seconds")));
}

struct AudioFixture : ::testing::Test {
    Engine engine;
    AudioSource* source = nullptr;
    // The clip is set after the component is added, and that starts no sound although playOnAwake
    // is on by default. Tests can therefore count events from their own first play.
    void SetUp() override {
        registerPlatformTypes();
        source = engine.scene().createObject("Main Camera").addComponent<AudioSource>();
        source->setClip(clipOf("click", 0.5f));
    }
    HeadlessAudioBackend& backend() { return recorder(engine); }
};

TEST_F(AudioFixture, AOneShotPlaysForTheLengthOfItsClipInRealTime) {
    source->play();
    engine.time().timeScale = 0;  // a paused game still hears its clicks end
    engine.runSeconds(0.45f);
    EXPECT_TRUE(source->isPlaying());
    engine.runSeconds(0.1f);
    EXPECT_FALSE(source->isPlaying());
    // A sound that runs out by itself leaves no stop event.
    EXPECT_EQ(whats(backend()), (std::vector<std::string>{"Main Camera click play"}));
}

TEST_F(AudioFixture, PlayingAgainRestartsTheSameSoundInsteadOfAddingOne) {
    engine.runSeconds(0.3f);
    source->play();
    source->play();  // two clicks in one frame
    EXPECT_EQ(backend().playingCount(), 1);
    engine.runSeconds(0.3f);
    source->play();  // restarts: it now ends 0.5 s from here
    // The clock reaches 1.05 s. Without the restart, the sound begun at 0.3 s would have ended at
    // 0.8 s.
    engine.runSeconds(0.45f);
    EXPECT_TRUE(source->isPlaying());
    engine.runSeconds(0.1f);
    EXPECT_FALSE(source->isPlaying());
    // Restarts are recorded as plays, with no stop between them.
    EXPECT_EQ(backend().events().size(), 3u);
    EXPECT_NEAR(backend().events()[2].time, 0.6, 0.02);
}

TEST_F(AudioFixture, ALoopPlaysUntilStoppedAndStopIsRecordedOnce) {
    source->setLoop(true);
    source->play();
    engine.runSeconds(3);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    // The second call finds nothing playing and must add no event.
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(whats(backend()),
              (std::vector<std::string>{"Main Camera click play", "Main Camera click stop"}));
    EXPECT_NEAR(backend().events()[1].time, 3.0, 0.02);
}

TEST_F(AudioFixture, LoopingSwitchedOnWhilePlayingKeepsItGoingAndOffLetsThePassEnd) {
    source->play();
    source->setLoop(true);  // the wheel's horn: started, then set to loop
    engine.runSeconds(1.2f);
    EXPECT_TRUE(source->isPlaying());
    source->setLoop(false);  // 0.2 s into its third pass
    // Passes end at 0.5, 1.0 and 1.5 s. At 1.45 s the third is still under way, and at 1.55 s it
    // is over.
    engine.runSeconds(0.25f);
    EXPECT_TRUE(source->isPlaying());
    engine.runSeconds(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, AnUnusableSourceWarnsAndPlaysNothing) {
    LogCapture log;
    // Otherwise enabling the source again below would start it by itself and add an event.
    source->playOnAwake = false;
    source->setEnabled(false);
    source->play();
    source->setEnabled(true);
    source->setClip(nullptr);
    source->play();
    EXPECT_TRUE(backend().events().empty());
    EXPECT_THAT(log,
                HasLine("AudioSource on 'Main Camera': cannot play while disabled or inactive"));
    EXPECT_THAT(log, HasLine("AudioSource on 'Main Camera': no clip to play"));
}

TEST_F(AudioFixture, EnablingAPlayOnAwakeSourceStartsIt) {
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->setEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    source->playOnAwake = false;
    source->setEnabled(false);
    source->setEnabled(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, DisablingOrDestroyingStopsTheSound) {
    // Looping rules out that the sound simply ran out.
    source->setLoop(true);
    source->play();
    source->gameObject().setActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->gameObject().setActive(true);
    source->play();
    engine.scene().destroy(source->gameObject());
    // Destruction is checked after a frame, and through the backend, because the source pointer
    // must not be used any more.
    engine.frame();
    EXPECT_EQ(backend().playingCount(), 0);
    EXPECT_EQ(backend().events().back().what, "stop");
}

TEST_F(AudioFixture, VolumeIsClampedAndReachesTheSoundUnderWay) {
    source->play();
    source->setVolume(1.5f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    EXPECT_FLOAT_EQ(backend().volumeOf(source->sourceId()), 1.0f);
    source->setVolume(-1);
    EXPECT_FLOAT_EQ(backend().volumeOf(source->sourceId()), 0.0f);
}

TEST_F(AudioFixture, TheListenerSwitchesHearingOffAndOn) {
    auto* listener = source->gameObject().addComponent<AudioListener>();
    source->play();
    listener->setEnabled(false);
    EXPECT_FALSE(backend().listenerEnabled());
    // Playing while the listener is off is still recorded, but marked as not heard.
    source->play();
    listener->setEnabled(true);
    source->play();
    std::vector<bool> heard;
    for (auto& e : backend().events()) heard.push_back(e.heard);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

TEST(AudioSource, ASceneSourceWithPlayOnAwakeStartsWhenTheSceneDoes) {
    test::TempDir assets;
    assets.write("Resources/Audio/music.clip.json",
                 R"({"kind": "music", "notes": [262, 330], "noteSeconds": 0.5})");
    Engine engine(Engine::Config{assets.path(), true, 1.0f / 60});
    // The JSON names its components by type, so the types are registered before the scene is
    // built.
    registerPlatformTypes();
    Json file = Json::parse(R"({"objects": [{"name": "Main Camera", "components": [
        {"type": "AudioListener"},
        {"type": "AudioSource", "clip": "Audio/music", "loop": true, "volume": 0.8},
        {"type": "AudioSource", "clip": "Audio/music", "playOnAwake": false}]}]})");
    Scene scene(engine, "Menu", 0);
    auto error = SceneLoader::build(scene, file, "menu.json", &engine.resources());
    ASSERT_FALSE(error) << *error;
    EXPECT_TRUE(recorder(engine).events().empty()) << "nothing plays before the scene starts";
    scene.activate();
    EXPECT_EQ(whats(recorder(engine)), (std::vector<std::string>{"Main Camera music play"}));
    auto sources = scene.findByPath("Main Camera")->getComponents<AudioSource>();
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_FALSE(sources[1]->isPlaying());
    scene.unloadAll();
}

TEST(AudioSource, AMissingClipFailsTheSceneWithFileAndPath) {
    test::TempDir assets;
    Engine engine(Engine::Config{assets.path(), true, 1.0f / 60});
    registerPlatformTypes();
    Json file = Json::parse(R"({"objects": [{"name": "Main Camera", "components": [
        {"type": "AudioSource", "clip": "Audio/none"}]}]})");
    Scene scene(engine, "Menu", 0);
    // An empty result means success, otherwise it holds the message. Both zeros in the expected
    // path are list positions: the first object and its first component.
    auto error = SceneLoader::build(scene, file, "menu.json", &engine.resources());
    ASSERT_TRUE(error);
    EXPECT_EQ(*error,
              "menu.json: /objects/0/components/0/clip: expected an existing resource, not "
              "'Audio/none'");
}

}  // namespace
}  // namespace wf
