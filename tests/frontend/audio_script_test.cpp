/*
 * Puts an AudioScript on a camera with real clips, then checks the sources it creates and how its
 * calls start, stop and restart them. The fixture builds a new scene per test and reaches the
 * headless audio backend, whose event list and playing count let the tests observe sound without
 * hearing it. The soundsEnabled switch is static and so outlives a test.
 */
#include <gtest/gtest.h>

#include "core/StaticVariables.h"
#include "frontend/AudioScript.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflection/Resources.h"
#include "support/SceneHarness.h"

namespace {

class AudioScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Later tests leave this static off, so it is turned on again before the scene loads;
        // otherwise the result would depend on the order in which tests run.
        StaticVariables::soundsEnabled = true;
        h.addScene("Box", [](wf::Scene& s) {
            auto& cam = s.createObject("Main Camera");
            auto* box = cam.addComponent<AudioScript>();
            auto& res = s.engine().resources();
            box->bgMusic = res.load<wf::AudioClip>("Audio/Music");
            box->bgMusic1 = res.load<wf::AudioClip>("Audio/Music1");
            box->buttonClick = res.load<wf::AudioClip>("Audio/Click");
            box->horn = res.load<wf::AudioClip>("Audio/Horn");
            box->Roostercrow = res.load<wf::AudioClip>("Audio/Crow");
            box->RoosterCrow1 = res.load<wf::AudioClip>("Audio/Crow");
        });
        ASSERT_TRUE(h.load("Box"));
        // The pointer is taken after the load and belongs to the scene, so it is valid only while
        // that scene is.
        box = h.get<AudioScript>("Main Camera");
        ASSERT_NE(box, nullptr);
    }
    wf::HeadlessAudioBackend& audio() {
        // The cast is to a reference, so it throws std::bad_cast if the engine runs with some
        // other backend, instead of giving null.
        return dynamic_cast<wf::HeadlessAudioBackend&>(h.engine().service<wf::AudioBackend>());
    }
    wf::test::SceneHarness h;
    AudioScript* box = nullptr;
};

TEST_F(AudioScriptTest, SixSourcesAsTheTableSaysAndNothingPlaysByItself) {
    struct Row {
        wf::AudioSource* source;
        std::shared_ptr<wf::AudioClip> clip;
        bool loop, playOnAwake;
        float volume;
    } rows[] = {
        {box->bgMusicAudioSource, box->bgMusic, true, true, 0.8f},
        {box->bgMusicAudioSource1, box->bgMusic1, true, true, 0.7f},
        {box->buttonClickSource, box->buttonClick, false, false, 1.0f},
        {box->HornClickSource, box->horn, false, false, 1.0f},
        {box->RoostercrowClickSource, box->Roostercrow, true, false, 1.0f},
        {box->RoosterCrowClcikSource, box->RoosterCrow1, false, false, 1.0f},
    };
    // The rows pair each source with its clip, and comparing this list with them by index also
    // fixes the order of creation on the object.
    auto sources = h.object("Main Camera")->getComponents<wf::AudioSource>();
    ASSERT_EQ(sources.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sources[i], rows[i].source) << "created in the table's order";
        EXPECT_EQ(rows[i].source->clip(), rows[i].clip);
        EXPECT_EQ(rows[i].source->loop(), rows[i].loop);
        EXPECT_EQ(rows[i].source->playOnAwake, rows[i].playOnAwake);
        EXPECT_FLOAT_EQ(rows[i].source->volume(), rows[i].volume);
    }
    // Two rows have playOnAwake set, yet five frames must leave no event at all, so the flag by
    // itself may not start the music.
    h.frames(5);
    EXPECT_TRUE(audio().events().empty()) << "the music starts only through playMusic";
}

TEST_F(AudioScriptTest, PlayMusicCodes) {
    struct Case {
        bool soundsEnabled;
        bool playingBefore;
        int code;
        bool playingAfter;
    } cases[] = {
        {true, false, -1, true},
        {true, true, -2, true},  // -2 while sounds are on leaves it
                                 // playing
        {true, false, 0, false},
        {false, false, -1, false},
        {false, true, -2, false},
        {false, true, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.soundsEnabled << " " << c.code);
        // The source outlives each case, so it is stopped first and then brought to the state the
        // row asks for. With sounds off, code -1 neither starts nor stops the music, while -2
        // stops it.
        box->bgMusicAudioSource->stop();
        if (c.playingBefore) box->bgMusicAudioSource->play();
        StaticVariables::soundsEnabled = c.soundsEnabled;
        box->playMusic(c.code);
        EXPECT_EQ(box->bgMusicAudioSource->isPlaying(), c.playingAfter);
    }
}

TEST_F(AudioScriptTest, HornLoopsUntilStopped) {
    box->playHornClickSound();
    // Three seconds is five lengths of the clip. The source was created with looping off, so
    // playing the horn has to turn it on.
    h.seconds(3.0f);  // the horn clip is 0.6 s long
    EXPECT_TRUE(box->HornClickSource->isPlaying());
    EXPECT_TRUE(box->HornClickSource->loop());
    box->pStopHornClickSound();
    EXPECT_FALSE(box->HornClickSource->isPlaying());
}

TEST_F(AudioScriptTest, TwoClicksInOneFrameRestartTheSameSound) {
    box->playButtonClickSound();
    box->playButtonClickSound();
    EXPECT_EQ(audio().playingCount(), 1);
    int plays = 0;
    // Each event adds 1 or 0. Both calls are logged as plays although one source is sounding,
    // which is what a restart means here.
    for (auto& e : audio().events()) plays += e.what == "play" && e.clip == "Click";
    EXPECT_EQ(plays, 2);
    StaticVariables::soundsEnabled = false;
    // The sound from the earlier clicks is stopped first, or isPlaying could be true without the
    // gated call having done anything.
    box->buttonClickSource->stop();
    box->playButtonClickSound();
    EXPECT_FALSE(box->buttonClickSource->isPlaying()) << "clicks are gated by soundsEnabled";
}

TEST_F(AudioScriptTest, CrowsAndCharacterSelection) {
    box->RoosterCrowOnWin();
    EXPECT_TRUE(box->RoostercrowClickSource->isPlaying());
    box->RoosterCrowOffWin();
    EXPECT_FALSE(box->RoostercrowClickSource->isPlaying());
    box->RoosterCrowOnWin1();
    EXPECT_TRUE(box->RoosterCrowClcikSource->isPlaying());

    h.addScene("CharacterSelection", [](wf::Scene& s) { s.createObject("Picker"); });
    // The method is invoked by its name, as a string, and the result tells whether it was found;
    // the scene changes in a later frame, hence the wait of up to two seconds.
    EXPECT_TRUE(box->call("CharacterSelection"));
    EXPECT_TRUE(h.runUntil([&] { return h.sceneName() == "CharacterSelection"; }, 2.0f));
}

}  // namespace
