/*
 * Runs the SDL audio backend on the dummy driver, so sounds take real time but need no sound card.
 * Tests start clips under fresh source ids and ask isPlaying(), calling update() between short
 * waits until a sound has run out. The last test names a driver that cannot open and checks the
 * silent fallback.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"
#include "platform/window/SdlAudioBackend.h"
#include "support/LogMatchers.h"

using ::testing::HasSubstr;
using wf::test::HasLine;

namespace wf::test {
namespace {

struct SdlAudioTest : ::testing::Test {
    void SetUp() override {
        // Set before open(), and again for each test, since the fallback test leaves another
        // driver name in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend = SdlAudioBackend::open();
        ASSERT_TRUE(backend);
    }
    static std::shared_ptr<AudioClip> tone(float seconds) {
        auto c = std::make_shared<AudioClip>();
        c->name = "Beep";
        c->seconds = seconds;
        return c;
    }
    // Waits up to `ms` real milliseconds for `done`.
    template <class F>
    bool within(int ms, F done) {
        for (int waited = 0; waited < ms; waited += 10) {
            backend->update();
            if (done()) return true;
            SDL_Delay(10);
        }
        // Asks once more, as the sound may end during the last delay.
        return done();
    }
    std::unique_ptr<SdlAudioBackend> backend;
};

TEST_F(SdlAudioTest, SourcesPlayStopAndRunOut) {
    const auto a = AudioBackend::newSourceId(), b = AudioBackend::newSourceId();
    backend->start(a, tone(0.1f), false, 1, "Click");
    backend->start(b, tone(0.1f), true, 1, "Music");
    EXPECT_TRUE(backend->isPlaying(a));
    EXPECT_TRUE(backend->isPlaying(b));
    // The one-shot ends by itself; the loop goes on past its clip's length.
    EXPECT_TRUE(within(2000, [&] { return !backend->isPlaying(a); }));
    // Both clips last 0.1 s, so once the one-shot has ended this one can only still play by
    // looping.
    EXPECT_TRUE(backend->isPlaying(b));
    backend->stop(b);
    EXPECT_FALSE(backend->isPlaying(b));
    EXPECT_FALSE(backend->isPlaying(AudioBackend::newSourceId()));
}

TEST_F(SdlAudioTest, LoopSwitchedOffLetsThePassFinish) {
    const auto s = AudioBackend::newSourceId();
    backend->start(s, tone(0.3f), true, 1, "Music");
    // Clearing the loop must not cut the sound: it still plays right after, then ends with its 0.3
    // s pass.
    backend->setLoop(s, false);
    EXPECT_TRUE(backend->isPlaying(s));
    EXPECT_TRUE(within(2000, [&] { return !backend->isPlaying(s); }));
}

TEST_F(SdlAudioTest, ManySourcesEachKeepTheirOwnSound) {
    // More sources than the mixer starts with channels for.
    std::vector<AudioBackend::SourceId> ids;
    auto clip = tone(0.5f);
    // Looping keeps the 40 sources from running out while they are checked.
    for (int i = 0; i < 40; ++i) {
        ids.push_back(AudioBackend::newSourceId());
        backend->start(ids.back(), clip, true, 0.5f, "Crowd");
    }
    for (auto id : ids) EXPECT_TRUE(backend->isPlaying(id));
    backend->stop(ids[3]);
    EXPECT_FALSE(backend->isPlaying(ids[3]));
    EXPECT_TRUE(backend->isPlaying(ids[4]));
}

TEST(SdlAudioFallback, WithoutADeviceItPlaysSilentlyAndSaysSoOnce) {
    // A driver that cannot open stands in for a machine without a sound card.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Capturing starts before open(), so that what open() logs is counted.
    LogCapture log;
    auto backend = SdlAudioBackend::open();
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->driver(), "dummy");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log, HasLine(HasSubstr("Audio: no sound device")));
}

}  // namespace
}  // namespace wf::test
