// A fight is a function of its seed and its input: the same seeded, scripted fight played twice
// goes through the same world frame for frame (what a replay and every timing-free test rely on).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/HealthBar.h"
#include "core/StaticVariables.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/animation/Animator.h"
#include "platform/base/Random.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Transform.h"
#include "platform/ui/Image.h"
#include "support/SceneHarness.h"

namespace {

constexpr const char* kRival = "Opponents/UKCat/EnemyRooster";
constexpr int kFrames = 300;  // five seconds of play

// The player walks in and throws strikes while the opponent comes at them.
constexpr const char* kScript = R"(0.10 axis Horizontal 1
0.60 axis Horizontal 0
0.80 click Canvas/Controls/Punch
1.20 click Canvas/Controls/Kick
1.60 click Canvas/Controls/Headbutt
2.00 click Canvas/Controls/Punch
2.40 click Canvas/Controls/Kick
2.80 click Canvas/Controls/Headbutt
3.20 click Canvas/Controls/Punch
3.60 click Canvas/Controls/Kick
4.00 click Canvas/Controls/Headbutt
4.40 click Canvas/Controls/Punch
)";
// The same fight, but the player backs away first.
constexpr const char* kOtherScript = R"(0.10 axis Horizontal -1
0.90 axis Horizontal 0
1.20 click Canvas/Controls/Kick
2.00 click Canvas/Controls/Punch
2.80 click Canvas/Controls/Headbutt
3.60 click Canvas/Controls/Kick
)";

// FNV-1a over the values that make the world's state.
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    }
    void add(float f) { bytes(std::bit_cast<std::uint32_t>(f), 4); }
    void add(int i) { bytes(static_cast<std::uint32_t>(i), 4); }
    void add(bool b) { bytes(b ? 1 : 0, 1); }
    void add(wf::Vec3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(wf::Quat q) {
        add(q.x);
        add(q.y);
        add(q.z);
        add(q.w);
    }
    void add(const std::string& s) {
        for (char c : s) bytes(static_cast<unsigned char>(c), 1);
        bytes(0, 1);
    }
};

struct Frame {
    std::uint64_t world;   // fighters' poses and health, every animator's state
    std::uint64_t random;  // where the random sequence stands: what the frame drew
    bool operator==(const Frame&) const = default;
};

struct Fight {
    std::vector<Frame> frames;
    float rivalHealth = 1;
    float playerHealth = 1;
};

std::uint64_t worldHash(wf::test::SceneHarness& h) {
    Hash w;
    for (const char* fighter : {"PlayerCat", kRival}) {
        wf::GameObject* o = h.object(fighter);
        w.add(o->transform().position());
        w.add(o->transform().rotation());
        w.add(HealthBar::of(*o)->fillAmount());
    }
    for (wf::Animator* a : h.engine().scene().findObjectsOfType<wf::Animator>()) {
        w.add(a->gameObject().name());
        w.add(a->gameObject().transform().position());
        for (int layer = 0; layer < a->layerCount(); ++layer) {
            wf::AnimatorStateInfo s = a->currentStateInfo(layer);
            w.add(s.fullPathHash);
            w.add(s.normalizedTime);
            w.add(a->isInTransition(layer));
            w.add(a->nextStateInfo(layer).fullPathHash);
        }
    }
    return w.h;
}

Fight play(std::uint64_t seed, const char* script) {
    wf::test::SceneHarness h({.seed = seed, .assetsDir = {}});
    StaticVariables::LevelCounter = 3;
    // No advert network: nothing answers from another thread.
    wf::adsdk::PlacementAdNetwork::instance().setSettings(
        wf::adsdk::PlacementAdNetwork::Settings{});
    h.store().setString("UKCat", "UKCat");
    h.store().setInt("Bet", 200);
    h.store().setInt("UnlockedLevels", 3);
    Fight fight;
    if (!h.load("Gameplayfighting")) {
        ADD_FAILURE() << "the fight scene did not load";
        return fight;
    }
    std::string error;
    auto input = wf::ScriptedInput::parse(script, "fight", error);
    if (!input) {
        ADD_FAILURE() << error;
        return fight;
    }
    h.engine().service<wf::Input>().setScript(std::move(input));
    for (int i = 0; i < kFrames; ++i) {
        h.frames(1);
        Hash r;
        r.add(wf::Random::state());
        fight.frames.push_back({worldHash(h), r.h});
    }
    fight.rivalHealth = HealthBar::of(*h.object(kRival))->fillAmount();
    fight.playerHealth = HealthBar::of(*h.object("PlayerCat"))->fillAmount();
    return fight;
}

// The first frame at which two fights part, or -1.
int firstDifference(const Fight& a, const Fight& b) {
    for (std::size_t i = 0; i < a.frames.size() && i < b.frames.size(); ++i)
        if (!(a.frames[i] == b.frames[i])) return static_cast<int>(i);
    return a.frames.size() == b.frames.size() ? -1 : static_cast<int>(a.frames.size());
}

TEST(FightDeterminism, TheSameSeedAndInputGiveTheSameFightFrameForFrame) {
    const Fight first = play(7, kScript);
    ASSERT_EQ(first.frames.size(), static_cast<std::size_t>(kFrames));
    ASSERT_LT(first.rivalHealth, 1.0f) << "strikes landed, so the fight drew reactions";
    ASSERT_LT(first.playerHealth, 1.0f);

    const Fight again = play(7, kScript);
    EXPECT_EQ(firstDifference(first, again), -1);

    // What the hashes see: another seed draws other reactions, other input moves the player.
    const Fight otherSeed = play(8, kScript);
    int seedPart = firstDifference(first, otherSeed);
    EXPECT_NE(seedPart, -1);
    bool worldParts = false;
    for (int i = 0; i < kFrames && !worldParts; ++i)
        worldParts = first.frames[i].world != otherSeed.frames[i].world;
    EXPECT_TRUE(worldParts) << "the draws change how the fighters move, not only the sequence";
    EXPECT_NE(firstDifference(first, play(7, kOtherScript)), -1);
}

}  // namespace
