/*
 * Checks how a genome of bits is read, inherited and mutated, and how a metabolism draws its
 * starting state from it and then decays and digests step by step. Most tests put bare components
 * on scene objects and set their fields directly, so that the expected numbers can be worked out
 * by hand. Random results are checked by range or by share. The helper and energy conversion tests
 * need no scene and run without the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrowdFixture.h"
#include "crowd/minds/DNA.h"
#include "crowd/minds/Metabolism.h"
#include "crowd/minds/Utils.h"

using namespace Crowd;
using crowdtest::CrowdFixture;

namespace {

TEST(UtilsTest, BitStringHelpers) {
    const std::vector<int> a{1, 1, 0}, b{0, 1, 2}, empty;
    // The vector form gives index 0 the lowest weight, 1 + 2 = 3, while the string form below
    // gives the leftmost character the highest, so "110" is 4 + 2 = 6.
    EXPECT_EQ(Utils::convertFromBinaryValue(&a), 3);
    EXPECT_EQ(Utils::convertFromBinaryValue(&b), 2);  // only an exact 1 counts
    // An empty vector is a valid 0; only a null pointer gives -1.
    EXPECT_EQ(Utils::convertFromBinaryValue(&empty), 0);
    EXPECT_EQ(Utils::convertFromBinaryValue(static_cast<const std::vector<int>*>(nullptr)), -1);
    const std::string s101 = "101", s110 = "110", sx = "1x1";
    EXPECT_EQ(Utils::binaryValue(&s101), 5);
    EXPECT_EQ(Utils::binaryValue(&s110), 6);
    // The odd character counts as 0 but keeps its place: 4 + 0 + 1 = 5.
    EXPECT_EQ(Utils::binaryValue(&sx), 5);
    EXPECT_EQ(Utils::binaryValue(nullptr), -1);
    EXPECT_EQ(Utils::reverse("abc"), "cba");
    EXPECT_EQ(Utils::replaceChar("abc", 1, "XY"), "aXYc");
    // Index 3 is one past the last character, and the result is an empty string, not the unchanged
    // input.
    EXPECT_EQ(Utils::replaceChar("abc", 3, "X"), "");
    EXPECT_TRUE(Utils::arrayCompare({1, 0}, {1, 0}));
    EXPECT_FALSE(Utils::arrayCompare({1, 0}, {1, 0, 0}));
}

class GeneticsTest : public CrowdFixture {
protected:
    DNA& dnaOn(wf::GameObject& o) { return *o.addComponent<DNA>(); }
};

TEST_F(GeneticsTest, GenesDecodeLowestIndexFirst) {
    auto& o = engine.scene().createObject("g");
    DNA& d = dnaOn(o);
    auto& g = *d.dna;
    g.assign(42, 0);
    g[19] = 1, g[20] = 0, g[21] = 1;          // sleep cycle 5
    for (int i = 22; i <= 27; ++i) g[i] = 1;  // P = 63
    g[28] = 1;                                // A = 1
    // Gene 39 alone gives 32, so it is the sixth and highest bit of its trait.
    g[39] = 1;                                // D = 32
    // The pair 0, 1 shows the direction: the higher index is worth 2, and reading the other way
    // would give 1.
    g[13] = 0, g[14] = 1;                     // connectedness 2
    g[40] = 1, g[41] = 1;                     // energy tolerance 3
    g[0] = 1, g[1] = 1, g[2] = 0, g[3] = 1;   // aging 3, introspection 2
    EXPECT_EQ(d.getSleepCycle(), 5);
    EXPECT_EQ(d.getP(), 63);
    EXPECT_EQ(d.getA(), 1);
    EXPECT_EQ(d.getD(), 32);
    EXPECT_EQ(d.getConnectedness(), 2);
    EXPECT_EQ(d.getEnergyTolerance(), 3);
    // Dividing by 63, the largest six-bit value, brings the traits into the range 0 to 1.
    EXPECT_EQ(d.getPersonality().x, 1.0f);
    EXPECT_FLOAT_EQ(d.getPersonality().y, 1.0f / 63);

    // The factors are set when the genome is initialised from a parent.
    auto parent = std::make_shared<std::vector<int>>(g);
    // From here d.dna shares the parent's array, so `g` must not be used any more: it refers to
    // the array d.dna held before.
    d.initializeGType(parent);
    EXPECT_EQ(d.dna, parent);
}

TEST_F(GeneticsTest, InheritedGenomeIsTheParentsOwnArrayMutatedInPlace) {
    auto& o = engine.scene().createObject("g");
    DNA& d = dnaOn(o);
    auto parent = std::make_shared<std::vector<int>>(42, 0);
    // A copy by value is needed because the call changes the parent's own array, and with it the
    // genes of everyone who shares it.
    const std::vector<int> before = *parent;
    d.initializeGType(parent);
    EXPECT_EQ(d.dna.get(), parent.get());
    int flips = 0;
    for (size_t i = 0; i < 42; ++i) flips += (*parent)[i] != before[i];
    // The expected number is 42 x 0.1 = 4.2. No flip at all would happen in about 1 run in 80, so
    // the fixture's fixed seed matters here.
    EXPECT_GT(flips, 0);  // about one gene in ten
    EXPECT_LT(flips, 15);
    // Flipping is 0 -> 1 and anything else -> 0.
    for (int v : *parent) EXPECT_TRUE(v == 0 || v == 1);
    EXPECT_FLOAT_EQ(d.agingFactor, ((*parent)[0] + 2 * (*parent)[1]) * 0.1f);
}

TEST_F(GeneticsTest, MutationFlipsAboutOneGeneInTen) {
    auto& o = engine.scene().createObject("g");
    DNA& d = dnaOn(o);
    // Filling with 2 makes each flip visible as a 0. The large size keeps the share steady: about
    // 4200 flips are expected and the tolerance is 420.
    d.dna = std::make_shared<std::vector<int>>(42000, 2);  // "anything else" becomes 0
    d.mutacoes();
    int ones = 0, twos = 0;
    // Despite its name, `ones` counts the zeros, that is the flipped genes.
    for (int v : *d.dna) ones += v == 0, twos += v == 2;
    EXPECT_EQ(ones + twos, 42000);
    EXPECT_NEAR(ones / 42000.0, 0.1, 0.01);
}

TEST_F(GeneticsTest, FreshGenomeFillsEveryGeneWithBits) {
    auto& o = engine.scene().createObject("g");
    DNA& d = dnaOn(o);
    // The 7s are there to be overwritten: a gene that the fresh start skipped would fail the bit
    // check below.
    d.dna->assign(42, 7);
    d.initializeGType(nullptr);
    ASSERT_EQ(d.dna->size(), 42u);
    int ones = 0;
    for (int v : *d.dna) {
        EXPECT_TRUE(v == 0 || v == 1);
        ones += v;
    }
    EXPECT_GT(ones, 5);
    EXPECT_LT(ones, 37);
}

TEST_F(GeneticsTest, ShortGenomeReadsMissingGenesAsZero) {
    auto& o = engine.scene().createObject("g");
    DNA& d = dnaOn(o);
    d.dna = std::make_shared<std::vector<int>>(20, 1);
    // Indices run to 19 here, so of the sleep genes 19 to 21 only the lowest bit is present, and
    // genes 40 and 41 are both missing.
    EXPECT_EQ(d.getSleepCycle(), 1);  // gene 19 only
    EXPECT_EQ(d.getEnergyTolerance(), 0);
}

TEST_F(GeneticsTest, InitializeRollsChemicalsThresholdsAndNeeds) {
    struct Row {
        std::array<int, 3> carries;
        std::array<bool, 3> has;
    };
    // A genome that carries nothing still receives the last chemical, so no row ends without a
    // stock.
    const std::vector<Row> rows = {
        {{0, 0, 0}, {false, false, true}},
        {{1, 0, 0}, {true, false, false}},
        {{0, 1, 1}, {false, true, true}},
        {{1, 1, 0}, {true, true, false}},
    };
    for (auto& r : rows) {
        auto& o = engine.scene().createObject("m");
        DNA& d = dnaOn(o);
        auto& m = *o.addComponent<Metabolism>();
        std::vector<int> g(42, 0);
        for (int i = 0; i < 3; ++i) g[10 + i] = r.carries[i];
        g[40] = 1, g[41] = 1;  // hunger threshold 60
        g[13] = 1;             // social threshold 30
        g[19] = 1, g[20] = 1;  // sleep cycle 3
        *d.dna = g;
        m.initialize(g);
        for (int i = 0; i < 3; ++i) {
            if (r.has[i]) {
                EXPECT_GE(m.chemicals[i], 0.0f);
                EXPECT_LE(m.chemicals[i], 199.0f);
                EXPECT_EQ(m.chemicals[i], std::floor(m.chemicals[i]));
            } else {
                // -1 marks a chemical that is not carried, which keeps 0 free for a stock that is
                // merely empty.
                EXPECT_EQ(m.chemicals[i], -1.0f);
            }
        }
        EXPECT_EQ(m.gajoFomeEnergyThereshold, 60.0f);
        EXPECT_EQ(m.connectednessLevelForSuccessThreshold, 30.0f);
        EXPECT_GE(m.day_night_cycle_duration, 3);
        EXPECT_LE(m.day_night_cycle_duration, 4);
        // Both ranges fit 80 percent of the threshold plus up to 50: 48 to 98 for 60, and 24 to 74
        // for 30. A need can therefore start below its own threshold.
        EXPECT_GE(m.energy, 48.0f);
        EXPECT_LE(m.energy, 98.0f);
        EXPECT_GE(m.connectedness, 24.0f);
        EXPECT_LE(m.connectedness, 74.0f);
        // Only the genes were passed in; the link is to the DNA component on the same object,
        // which was added first.
        EXPECT_EQ(m.blueprint.get(), &d);
    }
}

TEST(MetabolismTest, ConvertEnergySpendsStocksAndYieldsOnlyWhatIsLeftOver) {
    struct Row {
        std::array<float, 3> before, after;
        float result;
    };
    // Each stock above zero is charged 5.151, but it yields energy only if something remains: 3
    // falls to -2.151 and gives nothing, 7 falls to 1.849 and gives 5.151. Stocks at 0 or -1 are
    // left as they are.
    const std::vector<Row> rows = {
        {{3.0f, 7.0f, -1.0f}, {3.0f - 5.151f, 7.0f - 5.151f, -1.0f}, 5.151f},
        {{3.0f, 4.0f, -1.0f}, {3.0f - 5.151f, 4.0f - 5.151f, -1.0f}, 0.0f},
        {{20.0f, 20.0f, 0.0f}, {20.0f - 5.151f, 20.0f - 5.151f, 0.0f}, 2 * 5.151f},
    };
    for (auto& r : rows) {
        Metabolism m;
        m.chemicals = r.before;
        EXPECT_FLOAT_EQ(m.convertEnergy(), r.result);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(m.chemicals[i], r.after[i]);
    }
}

TEST_F(GeneticsTest, MetabolicStepDecaysAndDigestsEveryEleventhStep) {
    auto& o = engine.scene().createObject("m");
    DNA& d = dnaOn(o);
    d.agingFactor = 0.2f;
    auto& m = *o.addComponent<Metabolism>();
    // The link is set by hand because initialize, which would make it, is not called here.
    m.blueprint = &d;
    m.day_night_cycle_duration = 5;  // not the current minute
    m.energy = 50.0f;
    m.connectedness = 50.0f;
    m.chemicals = {100.0f, -1.0f, -1.0f};
    m.performMetabolicFunctions();
    // A step costs a tenth of the day rate of 5.151.
    EXPECT_FLOAT_EQ(m.energy, 50.0f - 0.5151f);
    EXPECT_FLOAT_EQ(m.connectedness, 50.0f - 0.5151f);
    EXPECT_FLOAT_EQ(m.age, 0.2f);
    EXPECT_EQ(m.digestionTime, 9.0f);
    for (int i = 0; i < 10; ++i) m.performMetabolicFunctions();
    // Eleventh step: the counter went below 0, digestion turned 5.151 of chemical 0 into energy.
    EXPECT_EQ(m.digestionTime, 10.0f);
    EXPECT_FLOAT_EQ(m.chemicals[0], 100.0f - 5.151f);
    // 50 - 5.6661 + 5.151 is about 49.4849; the tolerance absorbs the rounding of eleven float
    // subtractions.
    EXPECT_NEAR(m.energy, 50.0f - 11 * 0.5151f + 5.151f, 1e-3);

    // At night the rate is 1.151.
    m.day = false;
    const float e = m.energy;
    // The counter was just reset to 10, so this step digests nothing and shows the night decay
    // alone.
    m.performMetabolicFunctions();
    EXPECT_FLOAT_EQ(m.energy, e - 0.1151f);
}

TEST_F(GeneticsTest, DigestionWaitsWhileEnergyIsHigh) {
    auto& o = engine.scene().createObject("m");
    auto& m = *o.addComponent<Metabolism>();
    m.day_night_cycle_duration = 5;
    m.energy = 120.0f;
    m.chemicals = {100.0f, -1.0f, -1.0f};
    // Fifteen steps take about 7.7 off the energy, which leaves it near 112.3 and still too high
    // to digest.
    for (int i = 0; i < 15; ++i) m.performMetabolicFunctions();
    EXPECT_EQ(m.digestionTime, -5.0f);  // keeps running down
    EXPECT_EQ(m.chemicals[0], 100.0f);
    m.energy = 99.0f;
    m.performMetabolicFunctions();
    EXPECT_EQ(m.digestionTime, 10.0f);
    // The overdue digestion happens once: a single 5.151 is spent, with nothing extra for the
    // steps that waited.
    EXPECT_FLOAT_EQ(m.chemicals[0], 100.0f - 5.151f);
}

TEST_F(GeneticsTest, DayFlipsAtEveryStepDuringTheCycleMinute) {
    auto& o = engine.scene().createObject("m");
    auto& m = *o.addComponent<Metabolism>();
    m.day_night_cycle_duration = 0;  // minute 0: game time is below 30 s
    // The flag depends on the minute and not on its beginning, so it turns at each step: true to
    // false here, and back again at the next call.
    m.performMetabolicFunctions();
    EXPECT_FALSE(m.day);
    m.performMetabolicFunctions();
    EXPECT_TRUE(m.day);
}

}  // namespace
