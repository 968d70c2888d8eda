/*
 * Tests how a coin counter animates an amount and stores it in the preferences under one balance
 * key. The fixture's open() sets the balance and duration, then loads the scene and fetches the
 * new counter; tests then start counts and step time. A count changes the display at once but the
 * stored balance only when it ends or is cut short, so most checks compare the two at chosen
 * moments. The last test follows the burst of coins a count opens.
 */
#include "frontend/Counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "frontend/CoinBurst.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/Resources.h"
#include "platform/reflection/Template.h"
#include "platform/store/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/SceneHarness.h"

namespace {

// A coin text with its ticking sound and a counter, as the screens carry it.
class CounterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder captures the fixture and reads its duration when the scene is built, so
        // open() must set that field before it loads.
        h.addScene("Coins", [this](wf::Scene& s) {
            auto& o = s.createObject("Coins");
            auto* text = o.addComponent<wf::Text>();
            auto* tick = o.addComponent<wf::AudioSource>();
            tick->setClip(s.engine().resources().load<wf::AudioClip>("Audio/Coin"));
            tick->setLoop(true);
            tick->playOnAwake = false;
            auto* c = o.addComponent<Counter>();
            c->score = text;
            c->duration = duration;
        });
        h.addScene("Elsewhere", [](wf::Scene& s) { s.createObject("Nothing"); });
    }
    void open(int balance, float d = 0.5f) {
        // The balance is stored before the load, because the counter shows it as soon as the scene
        // is up. Opening again replaces the scene, so the counter pointer is fetched anew.
        wf::Prefs::setInt("ToatlEarning", balance);
        duration = d;
        ASSERT_TRUE(h.load("Coins"));
        counter = h.get<Counter>("Coins");
        ASSERT_NE(counter, nullptr);
    }
    std::string shown() { return h.get<wf::Text>("Coins")->text; }
    int balance() { return wf::Prefs::getInt("ToatlEarning"); }
    // Frames of exactly 1/8 s, so that a count lands on chosen fractions of its duration.
    void eighths(int n) {
        // An eighth is exact in binary, so the sums carry no rounding error: four frames make
        // exactly 0.5 s.
        for (int i = 0; i < n; ++i) h.engine().frame(0.125f);
    }

    wf::test::SceneHarness h;
    Counter* counter = nullptr;
    float duration = 0.5f;
};

TEST_F(CounterTest, CountsUpThenCommitsOnce) {
    open(95);
    EXPECT_EQ(shown(), "95") << "the balance shows as a plain number before any count";
    counter->Count(10);
    // Once a count starts the text has a blank before the number, unlike the plain balance;
    // std::stoi below skips that blank.
    EXPECT_EQ(shown(), " 95");
    EXPECT_TRUE(counter->_audioSource->isPlaying());
    int last = 95;
    // With a duration of 0.5 s, three frames of 0.125 s stay inside the count and the fourth ends
    // it.
    for (int i = 0; i < 3; ++i) {
        eighths(1);
        int now = std::stoi(shown());
        EXPECT_GE(now, last);
        EXPECT_LT(now, 105);
        EXPECT_EQ(balance(), 95) << "nothing is stored until the count ends";
        last = now;
    }
    eighths(1);
    EXPECT_EQ(shown(), " 105");
    EXPECT_EQ(balance(), 105);
    EXPECT_FALSE(counter->_audioSource->isPlaying());
    // Another full second must not store the amount a second time.
    eighths(8);
    EXPECT_EQ(balance(), 105);
}

TEST_F(CounterTest, HalfwayValuesRoundToTheEvenNeighbour) {
    struct Case {
        int amount;
        // The exact midpoints are 102.5, 103.5, 97.5 and 96.5. Rounding halves up would give 103
        // for the first, and cutting them off would give 103 for the second.
        const char* halfway;  // 100 + amount / 2
    } cases[] = {{5, " 102"}, {7, " 104"}, {-5, " 98"}, {-7, " 96"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        open(100, 1.0f);
        if (c.amount >= 0)
            counter->Count(c.amount);
        else
            counter->CountNegative(-c.amount);
        eighths(4);
        EXPECT_EQ(shown(), c.halfway);
        // The count is run to its end, since reloading the scene in the middle of it would store
        // its amount on top of the balance the next case sets.
        eighths(4);
    }
}

TEST_F(CounterTest, EndValues) {
    struct Case {
        const char* what;
        int balance;
        bool negative;
        int amount;
        int stored;
    } cases[] = {
        {"a payment may go below zero", 200, true, 500, -300},
        {"a gain stops at the 32-bit maximum", INT_MAX - 5, false, 10, INT_MAX},
        {"a payment stops at the 32-bit minimum", INT_MIN + 5, true, 10, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.balance);
        if (c.negative)
            counter->CountNegative(c.amount);
        else
            counter->Count(c.amount);
        // Four frames complete the default duration of 0.5 s. The sums of the last two rows do not
        // fit in an int, so both the stored value and the text must be held at the limit.
        eighths(4);
        EXPECT_EQ(balance(), c.stored);
        EXPECT_EQ(shown(), " " + std::to_string(c.stored));
    }
}

TEST_F(CounterTest, ZeroDurationCommitsInTheSameStep) {
    open(95, 0.0f);
    // No frame is run after this call, so the balance, text and sound must all be settled before
    // it returns.
    counter->Count(10);
    EXPECT_EQ(balance(), 105);
    EXPECT_EQ(shown(), " 105");
    EXPECT_FALSE(counter->_audioSource->isPlaying());
}

TEST_F(CounterTest, OverlappingCountsEachCommitTheirOwnAmount) {
    open(95);
    counter->Count(10);
    // The first count ends at 0.5 s and the second at 0.6 s. The checks fall at 0.55 s, between
    // the two, and at 0.75 s, after both.
    h.seconds(0.1f);
    counter->Count(10);
    h.seconds(0.45f);
    EXPECT_EQ(balance(), 105) << "the first count has ended, the second has not";
    EXPECT_TRUE(counter->_audioSource->isPlaying()) << "the tick goes on while a count runs";
    h.seconds(0.2f);
    EXPECT_EQ(balance(), 115);
    EXPECT_EQ(shown(), " 115") << "the display ends on the balance, not on one count's end";
    EXPECT_FALSE(counter->_audioSource->isPlaying());
}

TEST_F(CounterTest, CountsCutShortAreCommittedOnce) {
    struct Case {
        const char* what;
        void (*cut)(wf::test::SceneHarness&);
    } cases[] = {
        {"the scene changes",
         [](wf::test::SceneHarness& h) { h.engine().scenes().loadScene("Elsewhere"); }},
        {"the counter's object is deactivated",
         [](wf::test::SceneHarness& h) { h.object("Coins")->setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(1000);
        counter->Count(300);
        h.seconds(0.1f);
        counter->CountNegative(50);
        h.seconds(0.1f);
        // Both counts are still running at 0.2 s, so nothing is stored yet. Cutting them must then
        // store both amounts: 1000 + 300 - 50 = 1250.
        ASSERT_EQ(balance(), 1000);
        c.cut(h);
        h.seconds(1.0f);
        EXPECT_EQ(balance(), 1250);
    }
    // Coming back to life does not count the same coins again.
    h.object("Coins")->setActive(true);
    h.seconds(1.0f);
    EXPECT_EQ(balance(), 1250);
}

TEST_F(CounterTest, AnInactiveCounterStillChangesTheBalance) {
    open(100);
    h.object("Coins")->setActive(false);
    counter->Count(30);
    counter->CountNegative(500);
    // No frame has run since the calls, so both amounts were stored at once: 100 + 30 - 500 =
    // -370.
    EXPECT_EQ(balance(), -370) << "nothing to animate, but no coins are dropped";
    h.object("Coins")->setActive(true);
    h.seconds(1.0f);
    EXPECT_EQ(balance(), -370);
}

TEST_F(CounterTest, DisablingTheComponentAloneLetsTheCountFinish) {
    open(10);
    counter->Count(5);
    // Unlike deactivating the object, this does not cut the count short; it runs on and stores its
    // amount at the usual end.
    counter->setEnabled(false);
    h.seconds(1.0f);
    EXPECT_EQ(balance(), 15);
}

// With the shipped burst, every count opens a ring of coins beside the counter with its amount:
// the ring spreads and fades, and is gone when its time is up; a payment shows its own sign and
// colour. A counter with nothing to show bursts for nothing.
TEST_F(CounterTest, EachCountBurstsBesideTheCounter) {
    struct Case {
        int amount;
        bool payment;
        const char* text;
    } cases[] = {{700, false, "+700"}, {500, true, "-500"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        open(1000);
        // Set after each open(), because the load creates a new counter that carries no burst.
        counter->burst = h.engine().resources().load<wf::Template>("Prefabs/CoinBurst");
        ASSERT_NE(counter->burst, nullptr);
        c.payment ? counter->CountNegative(c.amount) : counter->Count(c.amount);
        auto bursts = h.engine().scene().findObjectsOfType<CoinBurst>();
        ASSERT_EQ(bursts.size(), 1u);
        CoinBurst* b = bursts[0];
        EXPECT_EQ(b->transform().parent(), &counter->transform());
        ASSERT_TRUE(b->amount);
        EXPECT_EQ(b->amount->text, c.text);
        EXPECT_EQ(b->amount->color, c.payment ? b->lossColor : b->gainColor);
        // This also guards the access to the first coin below.
        ASSERT_GE(b->coins().size(), 4u);

        // The distance of the farthest coin from the ring's centre, so one number tells how far
        // the ring has opened.
        auto spread = [&] {
            float far = 0;
            for (auto& coin : b->coins()) {
                wf::Vec2 at = coin->getComponent<wf::RectTransform>()->anchoredPosition;
                far = std::max(far, std::hypot(at.x, at.y));
            }
            return far;
        };
        auto alpha = [&] { return b->coins()[0]->getComponent<wf::Text>()->color.a; };
        float spreadBefore = spread(), alphaBefore = alpha();
        eighths(2);
        EXPECT_GT(spread(), spreadBefore + 20) << "the ring opens";
        EXPECT_LT(alpha(), alphaBefore) << "and fades";
        // Together with the two frames above this makes one second; one more frame is left for the
        // removal. From here on b must not be used, as its object is gone.
        eighths(6);
        h.frames(1);
        EXPECT_TRUE(h.engine().scene().findObjectsOfType<CoinBurst>().empty()) << "and goes";
    }
    open(1000);
    counter->burst = h.engine().resources().load<wf::Template>("Prefabs/CoinBurst");
    counter->Count(0);
    EXPECT_TRUE(h.engine().scene().findObjectsOfType<CoinBurst>().empty());
}

}  // namespace
