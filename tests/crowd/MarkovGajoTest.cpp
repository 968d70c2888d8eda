#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "CrowdFixture.h"
#include "crowd/minds/MarkovGajo.h"

using namespace Crowd;
using crowdtest::CrowdFixture;

namespace {

class MarkovGajoTest : public CrowdFixture {
protected:
    void SetUp() override {
        CrowdFixture::SetUp();
        agent = citizen({0, 0, 0}, genes({1, 0, 0}, {1, 0, 0}));
    }
    MarkovGajo& chain() { return *mind(agent).myMarkov; }
    void flags(bool heat, bool fome, bool m, bool p, bool r) {
        auto& b = mind(agent);
        b.bHeat = heat;
        b.bFome = fome;
        b.bPertoMate = m;
        b.bPertoPrey = p;
        b.bPertoProdutor = r;
    }
    std::vector<int> candidates(int state) {
        std::vector<int> out;
        auto& ts = MarkovTemplate::getState(state)->transicoes;
        for (size_t i = 0; i < ts.size(); ++i)
            if (chain().conditionHolds(*ts[i].condicao)) out.push_back(static_cast<int>(i));
        return out;
    }
    GajoCitizen* agent = nullptr;
};

TEST_F(MarkovGajoTest, CopyStartsAtRestAndSharesConditionLists) {
    EXPECT_EQ(chain().currentState, 0);
    EXPECT_EQ(chain().previousState, 0);
    ASSERT_EQ(chain().stateList.size(), 13u);
    auto& mine = chain().stateList[4].transicoes[2];
    auto& tpl = MarkovTemplate::getState(4)->transicoes[2];
    EXPECT_EQ(mine.condicao, tpl.condicao);  // the same list object
    EXPECT_EQ(mine.probabilidade, 1.0f / 6);
    EXPECT_EQ(mine.numTimesPerfomed, 0);
}

// Far and near from the two tables: (M, P, R, heat, fome) -> (longe, perto).
TEST_F(MarkovGajoTest, FarAndNearFollowTheTruthTables) {
    struct Row {
        bool prod, m, p, r, heat, fome, longe, perto;
    };
    const std::vector<Row> rows = {
        // no producers
        {false, true, true, false, true, true, false, true},
        {false, true, false, false, false, true, true, false},
        {false, true, false, false, true, false, false, true},
        {false, false, true, false, true, false, true, false},
        {false, false, true, false, false, true, false, true},
        {false, false, false, true, true, true, true, false},  // R ignored
        // with producers
        {true, true, true, true, false, false, false, true},
        {true, true, true, false, false, true, false, true},
        {true, true, true, false, false, false, true, true},
        {true, true, false, true, true, true, true, true},
        {true, true, false, false, true, false, false, true},
        {true, true, false, false, false, true, true, false},
        {true, false, true, true, true, false, true, false},
        {true, false, true, true, false, true, false, true},
        {true, false, true, false, true, false, true, false},
        {true, false, true, false, true, true, false, true},
        {true, false, false, true, true, false, true, false},
        {true, false, false, true, false, true, false, true},
        {true, false, false, false, true, true, true, true},
        // hungry and in heat: "not heat" and "not heat, or fome" part ways
        {true, false, true, true, true, true, false, false},
        {true, false, false, true, true, true, false, true},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        Global::hasProdutores = r.prod;
        flags(r.heat, r.fome, r.m, r.p, r.r);
        EXPECT_EQ(chain().longeHolds(), r.longe) << "row " << i;
        EXPECT_EQ(chain().pertoHolds(), r.perto) << "row " << i;
    }
}

TEST_F(MarkovGajoTest, CandidatesAreTheTransitionsWhoseSensorsAllHold) {
    struct Row {
        const char* what;
        int state;
        bool heat, fome, m, p, con, des, emergency;
        std::vector<int> positions;
    };
    Global::hasProdutores = false;
    const std::vector<Row> rows = {
        {"rest, hungry and in heat, nothing near",
         0,
         true,
         true,
         false,
         false,
         false,
         false,
         false,
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {"rest, content, nothing near", 0, false, false, false, false, false, false, false, {7}},
        {"rest, in heat, mate near", 0, true, false, true, false, false, true, false, {8, 9}},
        {"rest, emergency", 0, false, false, false, false, false, false, true, {7, 13}},
        {"wants mate, known mate near", 4, true, false, true, false, true, false, false, {2, 5}},
        {"wants mate, new mate near", 4, true, false, true, false, false, true, false, {4}},
        {"wants to attack, new partner", 8, false, true, false, true, false, true, false, {3}},
    };
    for (auto& r : rows) {
        auto& b = mind(agent);
        flags(r.heat, r.fome, r.m, r.p, false);
        b.bConhecido = r.con;
        b.bDesconhecido = r.des;
        b.bEmergency = r.emergency;
        b.bNInteract = true;
        b.bInteract = false;
        EXPECT_EQ(candidates(r.state), r.positions) << r.what;
    }
}

TEST_F(MarkovGajoTest, SensorValuesAboveEightAreIgnored) {
    flags(false, false, false, false, false);
    EXPECT_TRUE(chain().conditionHolds({static_cast<Sensor>(9), static_cast<Sensor>(42)}));
    EXPECT_FALSE(chain().conditionHolds({static_cast<Sensor>(9), Sensor::ht}));
    EXPECT_TRUE(chain().conditionHolds({}));
}

// Equal weights: each later candidate replaces the pick on a draw of 5..9, so of the eight S0
// candidates (S1, S1, S2, S2, S3 x4) S3 wins 15/16, S2 3/64 and S1 1/64 of the time.
TEST_F(MarkovGajoTest, ChoiceAmongEqualWeightsFavoursTheLastCandidates) {
    Global::hasProdutores = false;
    flags(true, true, false, false, false);
    mind(agent).bNInteract = true;
    const int n = 40000;
    std::map<int, int> count;
    for (int i = 0; i < n; ++i) {
        chain().currentState = 0;
        ++count[chain().processMarkovChoice()];
    }
    EXPECT_EQ(count.size(), 3u);
    // Four standard errors; a uniform or first-wins rule is off by far more.
    EXPECT_NEAR(count[3] / double(n), 15.0 / 16, 0.005);
    EXPECT_NEAR(count[2] / double(n), 3.0 / 64, 0.0045);
    EXPECT_NEAR(count[1] / double(n), 1.0 / 64, 0.0027);
    // The template's counters are the shared record of what was taken.
    int taken = 0;
    for (auto& t : MarkovTemplate::getState(0)->transicoes) taken += t.numTimesPerfomed;
    EXPECT_EQ(taken, n);
}

// The reinforced weights live in the agent's copy; the choice still reads the shared template.
TEST_F(MarkovGajoTest, ChoiceReadsTheTemplateNotTheAgentsCopy) {
    Global::hasProdutores = false;
    flags(true, true, false, false, false);
    mind(agent).bNInteract = true;
    chain().stateList[0].transicoes[0].probabilidade = 1.0f;  // S1 would always win here
    int toS1 = 0;
    for (int i = 0; i < 2000; ++i) {
        chain().currentState = 0;
        toS1 += chain().processMarkovChoice() == 1;
    }
    EXPECT_LT(toS1, 100);  // about 1/64 of the time
}

TEST_F(MarkovGajoTest, SameSeedGivesTheSameChoices) {
    flags(true, true, false, false, false);
    auto run = [&] {
        wf::Random::seed(99);
        std::vector<int> seq;
        for (int i = 0; i < 200; ++i) {
            chain().currentState = i % 4;
            seq.push_back(chain().processMarkovChoice());
        }
        return seq;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(MarkovGajoTest, MovesAndResets) {
    auto& b = mind(agent);
    flags(false, false, false, false, false);
    b.bInteract = true;  // in S5 the next step senses the interaction
    chain().currentState = 5;
    EXPECT_EQ(chain().processMarkovChoice(), 7);
    EXPECT_EQ(chain().previousState, 5);
    EXPECT_EQ(chain().familiaridadeComEstadoMarkov, 1);

    // In S7 with bInteract still set nothing holds: back to rest, previous state untouched.
    EXPECT_EQ(chain().processMarkovChoice(), 0);
    EXPECT_EQ(chain().previousState, 5);

    b.bInteract = false;
    b.bNInteract = true;
    chain().currentState = 7;
    EXPECT_EQ(chain().processMarkovChoice(), 3);

    chain().currentState = 40;  // no such state: stay
    EXPECT_EQ(chain().processMarkovChoice(), 40);
}

TEST_F(MarkovGajoTest, UpdatesChainRewardsTheTakenTransitionAndSharesTheLossAmongRivals) {
    chain().previousState = 0;
    chain().currentState = 3;
    chain().updatesChain(0.3f);
    auto w = [&](int s, int pos) { return chain().stateList[s].transicoes[pos].probabilidade; };
    const float sixth = 1.0f / 6, share = 0.3f / 11;
    EXPECT_FLOAT_EQ(w(0, 4), sixth + 0.3f);
    for (int pos : {5, 6, 7, 8}) EXPECT_EQ(w(0, pos), sixth) << "not examined";
    for (int pos : {5, 6, 7, 8, 9}) EXPECT_FLOAT_EQ(w(3, pos), sixth - share);
    for (int s : {5, 6, 9, 10}) EXPECT_FLOAT_EQ(w(s, 0), 1.0f / 3 - share);
    for (int s : {7, 11}) EXPECT_FLOAT_EQ(w(s, 0), 1.0f - share);
    EXPECT_EQ(w(3, 0), sixth);  // leads elsewhere
    // The template the choice reads is untouched.
    EXPECT_EQ(MarkovTemplate::getState(0)->transicoes[4].probabilidade, sixth);
}

TEST_F(MarkovGajoTest, UpdatesChainCapsAtOneAndFloorsAtZero) {
    chain().previousState = 0;
    chain().currentState = 3;
    chain().updatesChain(0.95f);
    EXPECT_EQ(chain().stateList[0].transicoes[4].probabilidade, 1.0f);
    chain().updatesChain(0.95f);
    chain().updatesChain(0.95f);  // rivals lose 0.95/11 each time
    EXPECT_EQ(chain().stateList[3].transicoes[5].probabilidade, 0.0f);
    EXPECT_GT(chain().stateList[7].transicoes[0].probabilidade, 0.0f);

    // When no state has the taken transition, every transition into the target is a rival:
    // ten lead to S12.
    chain().previousState = 99;
    chain().currentState = 12;
    chain().updatesChain(0.5f);
    EXPECT_FLOAT_EQ(chain().stateList[12].transicoes[0].probabilidade, 1.0f - 0.5f / 10);
    EXPECT_FLOAT_EQ(chain().stateList[0].transicoes[13].probabilidade, 1.0f / 6 - 0.05f);
}

TEST_F(MarkovGajoTest, OneAgentDyingLeavesEveryoneElsesConditions) {
    Global::hasProdutores = false;
    GajoCitizen* other = citizen({1, 0, 0}, genes({1, 0, 0}, {1, 0, 0}));
    mind(other).myMarkov->die();
    EXPECT_TRUE(mind(other).myMarkov->stateList.empty());
    EXPECT_EQ(MarkovTemplate::getState(0)->transicoes[0].getCondicaoAsString(), "ht,hu,longe,");
    EXPECT_EQ(candidates(0).size(), 1u);  // content and far: only "longe"
}

}  // namespace
