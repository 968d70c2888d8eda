/*
 * Checks the shared Markov template: the states and transitions that init builds, the weights it
 * spreads over them, and what editing or dumping the list does. The list is static and init
 * appends to it, so it has to be emptied before each build. Expected tables are written out in
 * full and compared by position, because the order of transitions and of their sensors is part of
 * the result. The last test does the same for the smaller professions template, whose init also
 * writes out the general one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crowd/minds/MarkovTemplate.h"
#include "crowd/minds/TemplateMarkovProfessions.h"
#include "platform/base/Log.h"
#include "support/ProcessGuard.h"

using namespace Crowd;

namespace {

// The template is process-wide; every test here starts from a freshly built one.
class MarkovTemplateTest : public ::testing::Test {
protected:
    // The clear must come first: init on a filled list adds thirteen more states and doubles the
    // transitions of the old ones.
    void SetUp() override {
        MarkovTemplate::stateList().clear();
        MarkovTemplate::init();
    }
    // Keeps order and repeats, so comparing with an expected list also pins the position of each
    // transition.
    static std::vector<int> targets(const Estado& e) {
        std::vector<int> out;
        for (auto& t : e.transicoes) out.push_back(t.destino);
        return out;
    }
    // Being a member, it is built before SetUp runs and destroyed after the test body ends.
    wf::test::ProcessGuard guard;
};

TEST_F(MarkovTemplateTest, InitBuildsThirteenStatesWithTheirTransitionsAndWeights) {
    struct Row {
        int id;
        const char* titulo;
        std::vector<int> targets;
        // One over the number of distinct targets, given in full to each transition. S0 has 14
        // transitions but only the targets 1, 2, 3, 4, 8 and 12, so each weighs 1/6. The weights
        // of a state therefore need not add up to 1: those of S0 come to 14/6.
        float weight;
    };
    const std::vector<Row> rows = {
        {0, "S0-Repouso", {1, 1, 2, 2, 3, 3, 3, 3, 3, 4, 4, 8, 8, 12}, 1.0f / 6},
        {1, "S1-MoveMate", {1, 1, 2, 4, 4, 8, 8}, 0.25f},
        {2, "S2-MovePrey", {1, 2, 2, 8, 8, 4, 4}, 0.25f},
        {3, "S3-Wander", {12, 1, 1, 2, 2, 3, 3, 3, 3, 3, 4, 4, 8, 8, 12}, 1.0f / 6},
        {4, "S4-Quer Mate", {1, 2, 5, 5, 6, 5, 6, 5, 8, 8, 12}, 1.0f / 6},
        {5, "S5-InteractM", {3, 12, 7}, 1.0f / 3},
        {6, "S6-InteractM", {3, 12, 7}, 1.0f / 3},
        {7, "S7-Mate", {3}, 1.0f},
        {8, "S8-Quer Atacar", {2, 12, 9, 10, 4}, 0.2f},
        {9, "S9-InteractA", {3, 11, 12}, 1.0f / 3},
        {10, "S10-InteractA", {3, 11, 12}, 1.0f / 3},
        {11, "S11-Ataca", {3}, 1.0f},
        {12, "S12-Emergency", {12}, 1.0f},
    };
    auto& list = MarkovTemplate::stateList();
    // Must stop the test on a mismatch, since the loop indexes the list by the rows.
    ASSERT_EQ(list.size(), rows.size());
    int total = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].titulo);
        const Estado& e = list[i];
        EXPECT_EQ(e.id, rows[i].id);
        EXPECT_EQ(e.titulo, rows[i].titulo);
        EXPECT_EQ(e.tipo, Tipo::procedural);
        EXPECT_EQ(targets(e), rows[i].targets);
        for (auto& t : e.transicoes) {
            EXPECT_EQ(t.probabilidade, rows[i].weight);  // exactly 1.0f / k in single precision
            EXPECT_EQ(t.numTimesPerfomed, 0);
        }
        total += static_cast<int>(e.transicoes.size());
    }
    // 14 + 7 + 7 + 15 + 11 + 3 + 3 + 1 + 5 + 3 + 3 + 1 + 1, the number that later tests compare
    // against.
    EXPECT_EQ(total, 74);
}

TEST_F(MarkovTemplateTest, ConditionsAreKeptInOrder) {
    struct Row {
        int state, pos;
        // Each sensor name is followed by a comma, the last one too. Order counts: S0 has "ht,hu,"
        // at position 0 and "hu,ht," at position 12.
        const char* condicao;
    };
    const std::vector<Row> rows = {
        {0, 0, "ht,hu,longe,"},
        {0, 12, "hu,ht,perto,"},
        {0, 13, "emergency,"},
        {3, 0, "emergency,"},
        {3, 14, "emergency,"},
        {4, 3, "ht,hu,perto,conhecido,"},
        {4, 6, "ht,hu,perto,desconhecido,"},
        {5, 2, "interact,"},
        {7, 0, "n_interact,"},
        {8, 3, "hu,desconhecido,"},
    };
    for (auto& r : rows) {
        Estado* e = MarkovTemplate::getState(r.state);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->transicoes[r.pos].getCondicaoAsString(), r.condicao)
            << "S" << r.state << " pos " << r.pos;
    }
    // With no sensors there is not even a comma.
    Estado::Transicao empty;
    EXPECT_EQ(empty.getCondicaoAsString(), "");
}

// Every condition of every transition, in order ("|" between transitions).
TEST_F(MarkovTemplateTest, EveryConditionOfTheGeneralTemplate) {
    // One entry per state, indexed by id. Neighbouring literals without a comma between them join
    // into one entry, so a stray comma would shift all later states.
    const std::vector<std::string> rows = {
        "ht,hu,longe,|ht,longe,|ht,hu,longe,|hu,longe,|ht,longe,|ht,hu,longe,|hu,longe,|longe,|"
        "perto,|ht,perto,|ht,hu,perto,|hu,perto,|hu,ht,perto,|emergency,",
        "ht,longe,|ht,hu,longe,|hu,longe,|ht,perto,|ht,hu,perto,|hu,perto,|ht,hu,perto,",
        "ht,longe,|hu,longe,|hu,ht,longe,|hu,perto,|ht,hu,perto,|ht,perto,|ht,hu,perto,",
        "emergency,|hu,longe,|ht,hu,longe,|ht,longe,|ht,hu,longe,|ht,longe,|ht,hu,longe,|"
        "hu,longe,|longe,|perto,|ht,perto,|ht,hu,perto,|hu,perto,|ht,hu,perto,|emergency,",
        "ht,longe,|hu,longe,|ht,perto,conhecido,|ht,hu,perto,conhecido,|ht,perto,desconhecido,|"
        "ht,perto,conhecido,|ht,hu,perto,desconhecido,|ht,hu,perto,conhecido,|hu,perto,|"
        "hu,ht,perto,|emergency,",
        "n_interact,|emergency,|interact,",
        "n_interact,|emergency,|interact,",
        "n_interact,",
        "hu,longe,|emergency,|hu,conhecido,|hu,desconhecido,|ht,perto,",
        "n_interact,|interact,|emergency,",
        "n_interact,|interact,|emergency,",
        "n_interact,",
        "emergency,",
    };
    auto& list = MarkovTemplate::stateList();
    ASSERT_EQ(list.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string got;
        // The separator depends on text already gathered, which works because every transition
        // here has at least one sensor.
        for (auto& t : list[i].transicoes)
            got += (got.empty() ? "" : "|") + t.getCondicaoAsString();
        EXPECT_EQ(got, rows[i]) << "S" << i;
    }
}

TEST_F(MarkovTemplateTest, GetStateFindsByIdOrGivesNone) {
    ASSERT_NE(MarkovTemplate::getState(3), nullptr);
    EXPECT_EQ(MarkovTemplate::getState(3)->titulo, "S3-Wander");
    // The ids run from 0 to 12, so 13 and -1 are the nearest misses on either side.
    EXPECT_EQ(MarkovTemplate::getState(13), nullptr);
    EXPECT_EQ(MarkovTemplate::getState(-1), nullptr);
}

TEST_F(MarkovTemplateTest, DistributeCountsDistinctTargetsOnly) {
    std::vector<Estado> list(2);
    list[0].id = 0;
    // Five transitions to one target count once, giving 1/1. The target 7 need not exist in the
    // list, and the 0.3 passed in is overwritten.
    for (int i = 0; i < 5; ++i) list[0].addTransition(7, nullptr, 0.3f);
    list[1].id = 1;
    list[1].addTransition(0, nullptr, 9.0f);
    list[1].addTransition(1, nullptr, 9.0f);
    // Targets 0, 1, 0 are two distinct ones, so all three transitions get 1/2 in place of 9.
    list[1].addTransition(0, nullptr, 9.0f);
    std::vector<Estado> none(1);  // a state without transitions is left alone
    MarkovTemplate::distribuiProbabilidades(list);
    MarkovTemplate::distribuiProbabilidades(none);
    for (auto& t : list[0].transicoes) EXPECT_EQ(t.probabilidade, 1.0f);
    for (auto& t : list[1].transicoes) EXPECT_EQ(t.probabilidade, 0.5f);
    EXPECT_TRUE(none[0].transicoes.empty());
}

TEST_F(MarkovTemplateTest, AddTransitionToAMissingStateDoesNothing) {
    wf::LogCapture log;
    // The missing state is skipped silently: the total stays at what init built and nothing is
    // logged.
    MarkovTemplate::addTransition(99, 0, {Sensor::ht}, 0.5f);
    int total = 0;
    for (auto& e : MarkovTemplate::stateList()) total += static_cast<int>(e.transicoes.size());
    EXPECT_EQ(total, 74);
    EXPECT_TRUE(log.texts().empty());
}

TEST_F(MarkovTemplateTest, DeleteStateDropsTransitionsIntoItAndRenumbers) {
    wf::LogCapture log;
    // Besides the state and its own transitions, this removes those that lead to 4 from S0, S1,
    // S2, S3 and S8. Ids and targets above 4 then drop by one, so that id and list position agree
    // again.
    MarkovTemplate::deleteState(4);
    auto& list = MarkovTemplate::stateList();
    ASSERT_EQ(list.size(), 12u);
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].id, static_cast<int>(i));
    EXPECT_EQ(list[4].titulo, "S5-InteractM");
    EXPECT_EQ(list[11].titulo, "S12-Emergency");
    // The two 4s at positions 9 and 10 are gone, then 8 became 7 and 12 became 11. Targets below 4
    // keep their numbers.
    EXPECT_EQ(targets(list[0]), (std::vector<int>{1, 1, 2, 2, 3, 3, 3, 3, 3, 7, 7, 11}));
    EXPECT_EQ(targets(list[1]), (std::vector<int>{1, 1, 2, 7, 7}));
    EXPECT_EQ(targets(list[2]), (std::vector<int>{1, 2, 2, 7, 7}));
    EXPECT_EQ(targets(list[3]), (std::vector<int>{11, 1, 1, 2, 2, 3, 3, 3, 3, 3, 7, 7, 11}));
    EXPECT_EQ(targets(list[4]), (std::vector<int>{3, 11, 6}));     // old S5
    // Was 2, 12, 9, 10, 4: the last one is dropped and the three high ones move down.
    EXPECT_EQ(targets(list[7]), (std::vector<int>{2, 11, 8, 9}));  // old S8
    EXPECT_EQ(targets(list[11]), (std::vector<int>{11}));
    // Removed indices are logged from the highest down, state by state.
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"10", "9", "4", "3", "6", "5", "11", "10", "4"}));
}

TEST_F(MarkovTemplateTest, DeleteMissingStateStillRenumbersAbove) {
    auto& list = MarkovTemplate::stateList();
    // After this erase the old S5 sits at position 4 but still has id 5, so no state matches the
    // id passed below.
    list.erase(list.begin() + 4);  // a hole at id 4
    MarkovTemplate::deleteState(4);
    // Still 12, so no other state was removed in place of the missing one. The transitions into 4
    // are dropped and the numbers lowered just as when the state exists.
    ASSERT_EQ(list.size(), 12u);
    EXPECT_EQ(list[4].id, 4);  // old S5 moved down
    EXPECT_EQ(targets(list[0]), (std::vector<int>{1, 1, 2, 2, 3, 3, 3, 3, 3, 7, 7, 11}));
}

TEST_F(MarkovTemplateTest, SecondInitAppendsStatesAndDuplicatesTransitions) {
    MarkovTemplate::init();
    auto& list = MarkovTemplate::stateList();
    ASSERT_EQ(list.size(), 26u);
    // The new states take ids that follow the old ones. Transitions are added by the ids 0 to 12,
    // which still find the first thirteen, so the new states stay empty and the old ones get
    // theirs twice.
    EXPECT_EQ(list[13].id, 13);
    EXPECT_EQ(list[13].titulo, "S0-Repouso");
    EXPECT_TRUE(list[13].transicoes.empty());
    EXPECT_EQ(list[0].transicoes.size(), 28u);
    // Repeats bring no new target: S0 still has six distinct ones and S8 five, so the weights do
    // not change.
    for (auto& t : list[0].transicoes) EXPECT_EQ(t.probabilidade, 1.0f / 6);
    for (auto& t : list[8].transicoes) EXPECT_EQ(t.probabilidade, 0.2f);
}

TEST_F(MarkovTemplateTest, ShowInternalMarkovWritesEveryTransition) {
    wf::LogCapture log;
    MarkovTemplate::showInternalMarkov();
    auto lines = log.texts();
    // 74 transitions between a header and a footer.
    ASSERT_EQ(lines.size(), 76u);
    EXPECT_EQ(lines[0],
              "---------------Vai carregar Markov (MarkovTemplate) ---------------------");
    // Source, target, then the sensor names run together without commas.
    EXPECT_EQ(lines[1], "0 1 hthulonge");
    EXPECT_EQ(lines[14], "0 12 emergency");
    EXPECT_EQ(lines[75],
              "---------------Carregou markov  (MarkovTemplate) ------------------------");
}

TEST(TemplateMarkovProfessionsTest, InitBuildsFourPerformativeStates) {
    TemplateMarkovProfessions::stateList().clear();
    // No fixture prepares the lists here. The general one must be empty too, because the init
    // below dumps it, and a filled one would add a line for each transition.
    MarkovTemplate::stateList().clear();
    wf::LogCapture log;
    TemplateMarkovProfessions::init();
    auto& list = TemplateMarkovProfessions::stateList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[3].titulo, "S3-Transacion");
    EXPECT_EQ(list[0].tipo, Tipo::performativo);
    ASSERT_EQ(list[0].transicoes.size(), 3u);
    EXPECT_EQ(list[0].transicoes[1].destino, 4);
    for (auto& t : list[0].transicoes) EXPECT_EQ(t.probabilidade, 1.0f / 3);
    ASSERT_EQ(list[1].transicoes.size(), 3u);
    // Three transitions at 1/2 means two of them share a target, the same weighting rule as in the
    // general template.
    for (auto& t : list[1].transicoes) EXPECT_EQ(t.probabilidade, 0.5f);
    EXPECT_TRUE(list[2].transicoes.empty());
    // It dumps the general template (empty here): header and footer only.
    EXPECT_EQ(log.texts().size(), 2u);
    // The list is static, so it is emptied again for whatever runs next in this process.
    TemplateMarkovProfessions::stateList().clear();
}

}  // namespace
