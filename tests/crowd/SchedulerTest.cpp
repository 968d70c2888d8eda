/*
 * Pins down when a citizen takes its behaviour steps, what holds or ends that loop, and what the
 * mood and reward functions give for chosen inputs. The timing tests run frames and notice a step
 * by the change of the mind's time counter, which lets them state pauses in whole frames. Most of
 * them first cut the Markov template down to one resting state, so that chosen actions do not
 * disturb the rhythm. The mood and reward tests run no frames: they set fields and call the
 * functions directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CrowdFixture.h"
#include "crowd/minds/Dispatcher.h"
#include "crowd/minds/Rewards.h"

using namespace Crowd;
using crowdtest::CrowdFixture;

namespace {

class SchedulerTest : public CrowdFixture {
protected:
    std::vector<int> kin() { return genes({1, 0, 0}, {1, 0, 0}); }
    // A template of one state without transitions: every step rests and keeps its pause.
    void restOnlyTemplate() {
        // The state list is static, so this replaces the template for everyone; the tests here
        // call it before they make their citizens.
        MarkovTemplate::stateList().clear();
        MarkovTemplate::newState("S0-Repouso");
    }
    // The frames at which `c` took a step, over `frames` frames.
    std::vector<long long> stepFrames(GajoCitizen* c, int frames) {
        std::vector<long long> out;
        // Starts from the present count, so steps taken before the call are not reported.
        int seen = mind(c).time;
        for (int i = 0; i < frames; ++i) {
            engine.frame(1.0f / 60.0f);
            // Looks once a frame, so two steps within one frame would be recorded as one.
            if (mind(c).time != seen) {
                seen = mind(c).time;
                out.push_back(wf::Time::frameCount());
            }
        }
        return out;
    }
};

TEST_F(SchedulerTest, FirstStepAfterOneSecondThenThePausePlusAFrame) {
    restOnlyTemplate();
    GajoCitizen* c = citizen({0, 0, 0}, kin());
    EXPECT_TRUE(c->getComponent<Dispatcher>()->isDispatcherActive);
    auto frames = stepFrames(c, 150);
    // With the first step at frame 60 and 7 frames between steps, 150 frames leave room for about
    // a dozen; five are enough to compare the gaps.
    ASSERT_GE(frames.size(), 5u);
    EXPECT_EQ(frames[0], 60);  // one second of 1/60 s frames
    // 0.09 s needs 6 frames of 1/60 s, then one frame more.
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], 7);
}

TEST_F(SchedulerTest, WanderStepEndsWithAMovementSoTheNextComesOneSecondLater) {
    Global::hasProdutores = false;
    GajoCitizen* c = citizen({0, 0, 0}, kin());  // alone and content: rest -> wander -> wander
    auto frames = stepFrames(c, 250);
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(mind(c).dispatcherSpeed, 1.0f);
    // One second is 60 frames, and one frame more makes 61, against 7 after a resting step. The
    // gap measured follows the second step, because the walk sets out from rest.
    EXPECT_EQ(frames[2] - frames[1], 61);
}

TEST_F(SchedulerTest, InteractionHoldsBothLoopsForItsDurationThenEndsBoth) {
    restOnlyTemplate();
    GajoCitizen* a = citizen({0, 0, 0}, kin());
    GajoCitizen* b = citizen({1, 0, 0}, kin());
    // The first steps come at one second, so at 1.05 s both loops are already in their short
    // pauses when the interaction begins.
    seconds(1.05f);  // past the first steps
    a->startInteraction(b, 1.5f);
    // The call on a alone must set the wait of both partners.
    EXPECT_EQ(mind(a).dispatcherSpeed, 2.0f);
    EXPECT_EQ(mind(b).dispatcherSpeed, 2.0f);
    EXPECT_EQ(handler(a).interactionState, InteractionState::WANTS_TO_GET_LINK);
    const int stepsA = mind(a).time, stepsB = mind(b).time;
    // At 1.9 s the link still stands, although the duration asked for was 1.5 s, because the wait
    // set is 2 s. The next half second brings the total to 2.4 s, past that end.
    seconds(1.9f);
    EXPECT_TRUE(handler(a).isInteracting);
    EXPECT_TRUE(handler(b).isInteracting);
    EXPECT_EQ(mind(a).time, stepsA);  // no behaviour step while linked
    EXPECT_EQ(mind(b).time, stepsB);
    seconds(0.5f);
    EXPECT_FALSE(handler(a).isInteracting);
    EXPECT_FALSE(handler(b).isInteracting);
    EXPECT_EQ(handler(a).interactionState, InteractionState::NEPIA);
    EXPECT_EQ(handler(b).interactionState, InteractionState::NEPIA);
    EXPECT_EQ(handler(a).interactingPartner(), nullptr);
    seconds(1.5f);
    EXPECT_GT(mind(a).time, stepsA);  // steps again after the second's pause
}

TEST_F(SchedulerTest, LoopEndsWhenTheMindDies) {
    restOnlyTemplate();
    GajoCitizen* c = citizen({0, 0, 0}, kin());
    seconds(1.2f);
    auto handle = mind(c).dispatcherCoRoutine;
    // Checked before the death, so that the later false means a loop that stopped and not one that
    // never ran.
    EXPECT_TRUE(handle.running());
    mind(c).die();
    // Longer than the 0.09 s pause of a resting step, which gives the loop time to wake and find
    // the mind dead.
    seconds(0.3f);
    EXPECT_FALSE(handle.running());
    EXPECT_FALSE(c->getComponent<Dispatcher>()->isDispatcherActive);
}

TEST_F(SchedulerTest, DestroyedDispatcherStopsTheLoopInsteadOfRunningOnAGhost) {
    restOnlyTemplate();
    GajoCitizen* c = citizen({0, 0, 0}, kin());
    seconds(1.2f);
    // The handle is copied from the mind, so it can still be asked once the Dispatcher is gone.
    // Only that component is destroyed; the citizen stays.
    auto handle = mind(c).dispatcherCoRoutine;
    engine.scene().destroy(*c->getComponent<Dispatcher>());
    seconds(0.5f);
    EXPECT_FALSE(handle.running());
}

TEST_F(SchedulerTest, MoodSignsPickExuberanceOrRelaxation) {
    struct Row {
        wf::Vec3 mood;
        float exuberance, relaxation;
    };
    // The value passed on is the mood's y. With x 0.5 and z 0.2 it goes to exuberance as 0.7; with
    // x -0.5 and z 0 it goes to relaxation as 0.6. The second row shows that x and z of 0 still
    // count for exuberance and that a negative y is kept.
    const std::vector<Row> rows = {
        {{0.5f, 0.7f, 0.2f}, 0.7f, 0.0f},  {{0.0f, -0.3f, 0.0f}, -0.3f, 0.0f},
        {{0.5f, 0.0f, 0.2f}, 0.0f, 0.0f},  // relaxation := y = 0
        {{-0.5f, 0.6f, 0.0f}, 0.0f, 0.6f}, {{0.5f, 0.6f, -0.2f}, 0.0f, 0.0f},  // neither
    };
    GajoCitizen* c = citizen({0, 0, 0}, kin());
    for (auto& r : rows) {
        // Clears what the row before left. Otherwise its 0.6 could still stand in a row where
        // neither value is set.
        mind(c).exuberance = mind(c).relaxation = 0.0f;
        mind(c).psy->mood = r.mood;
        c->getComponent<Dispatcher>()->overlaysLocomotionWithEmotion();
        EXPECT_EQ(mind(c).exuberance, r.exuberance);
        EXPECT_EQ(mind(c).relaxation, r.relaxation);
    }
}

TEST_F(SchedulerTest, UrgencyAndMotivationByKindOfInteraction) {
    GajoCitizen* c = citizen({0, 0, 0}, kin());
    auto& r = *mind(c).rewards;
    auto& m = *c->metabolism;
    auto& mem = handler(c).Memoria;
    struct Row {
        TypeRelationship type;
        float energy, connectedness, goal, gain;
        bool coop;
        float urg, mot;
    };
    // TRADE rows hold connectedness at 99 and SOCIAL rows hold energy at 99, so each kind's
    // urgency is seen to follow the other need. For SOCIAL, doubling connectedness from 30 to 60
    // cuts urgency to a quarter, 0.5 to 0.125. Without cooperation the motivation is 0 while the
    // urgency stays.
    const std::vector<Row> rows = {
        {TypeRelationship::VOID, 30, 30, 4, 0, false, 0.5f, 0.25f},
        {TypeRelationship::VOID, 0, -5, 0, 0, false, 1.0f, 1.0f},  // capped; 1/0 -> 1
        {TypeRelationship::TRADE, 30, 99, 1, 4, false, 0.5f, 0.6375f},
        {TypeRelationship::TRADE, 0, 99, 1, 0.5f, false, 1.0f, 0.0f},  // negative clamps
        {TypeRelationship::SOCIAL, 99, 15, 1, 3, true, 1.0f, 1.0f},
        {TypeRelationship::SOCIAL, 99, 60, 1, 3, true, 0.125f, 1.0f},
        {TypeRelationship::SOCIAL, 99, 0, 1, 3, true, 1.0f, 0.0f},  // 0^0
        {TypeRelationship::SOCIAL, 99, 30, 1, 3, false, 0.5f, 0.0f},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // All six inputs are written for every row, so no row depends on the one before.
        m.energy = row.energy;
        m.connectedness = row.connectedness;
        mind(c).distanciaObjectivo = row.goal;
        mem.typeOfInteraction = row.type;
        mem.ganhoTradingOrSocializing = row.gain;
        mem.isCooperativeInteractionC = row.coop;
        EXPECT_FLOAT_EQ(r.urg(), row.urg) << "row " << i;
        EXPECT_FLOAT_EQ(r.mot(), row.mot) << "row " << i;
    }
}

TEST_F(SchedulerTest, AppraisalAddsTheCarriedBonusAndTheBonusRule) {
    GajoCitizen* c = citizen({0, 0, 0}, kin());
    auto& b = mind(c);
    c->metabolism->energy = 30;
    c->metabolism->connectedness = 30;
    b.distanciaObjectivo = 4;
    b.sucessoAccaoAnterior = 2.0f;
    // Urgency 0.5 and motivation 0.25 each weigh a quarter and are added to the carried 2, which
    // makes 2.1875.
    EXPECT_FLOAT_EQ(b.rewards->calculatesAppraisal(), 2.0f + 0.25f * 0.5f + 0.25f * 0.25f);
    // Reading the appraisal uses the bonus up, so it counts once.
    EXPECT_EQ(b.sucessoAccaoAnterior, 0.0f);

    struct Row {
        int action;
        bool pertoPrey, pertoMate;
        float value, bonus;
    };
    // Near prey, actions 2 and 3 carry the value over; near a mate, 1 and 3 do. Action 4 carries
    // it only when neither is near, and the other pairings give 0.
    const std::vector<Row> rows = {
        {2, true, false, -0.5f, -0.5f}, {3, true, false, -0.5f, -0.5f},
        {1, false, true, -0.5f, -0.5f}, {3, false, true, -0.5f, -0.5f},
        {1, true, false, -0.5f, 0.0f},  {4, true, true, -0.5f, 0.0f},
        {4, false, false, 0.7f, 0.7f},  {0, false, false, 0.0f, 0.0f},
    };
    for (auto& r : rows) {
        b.bPertoPrey = r.pertoPrey;
        b.bPertoMate = r.pertoMate;
        // A mark no row expects: a result of 0 then proves that the function wrote it.
        b.sucessoAccaoAnterior = 99;
        b.rewards->determinesBonusReward(r.action, r.value);
        EXPECT_EQ(b.sucessoAccaoAnterior, r.bonus) << r.action;
    }
}

TEST_F(SchedulerTest, SameSeedSameAgentsSameChoices) {
    // Puts the shared state back to one starting point before each run: template, citizen list,
    // ids and random seed. The seed is set before the citizens are made, so any draws during their
    // making repeat too.
    auto run = [&] {
        MarkovTemplate::stateList().clear();
        MarkovTemplate::init();
        CitizenFactory::listaGajos.clear();
        nextId = 0;
        wf::Random::seed(5);
        std::vector<GajoCitizen*> cs;
        for (int i = 0; i < 4; ++i)
            cs.push_back(citizen({static_cast<float>(i), 0, 0},
                                 i % 2 ? kin() : genes({0, 1, 0}, {1, 1, 0}), 20, 20));
        std::vector<int> choices;
        std::vector<int> seen(cs.size(), 0);
        for (int f = 0; f < 600; ++f) {
            engine.frame(1.0f / 60.0f);
            for (size_t i = 0; i < cs.size(); ++i)
                if (mind(cs[i]).time != seen[i]) {
                    seen[i] = mind(cs[i]).time;
                    // Packs who and what into one number: citizen 2 doing action 3 gives 203. The
                    // order of the list also records who stepped first.
                    choices.push_back(static_cast<int>(i) * 100 + mind(cs[i]).actionPerformed);
                }
        }
        for (GajoCitizen* c : cs) engine.scene().destroy(c->gameObject());
        // Runs a frame after the destroy calls, before the next run makes its own citizens.
        engine.frame();
        return choices;
    };
    const std::vector<int> first = run();
    // Guards the comparison below, which two empty lists would also pass.
    EXPECT_GT(first.size(), 8u);
    EXPECT_EQ(first, run());
}

}  // namespace
