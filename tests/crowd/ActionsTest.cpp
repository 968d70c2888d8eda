/*
 * Puts citizens and producers side by side with chosen stocks, energy and connectedness, calls one
 * action directly and checks what it changed. An action returns its payoff, but much of its effect
 * lies elsewhere: in the metabolism, in the memory and state of both partners, in the animator and
 * in dispatcherSpeed. Most tests therefore look at both sides. Bartering and mating take a flag
 * that tells a trial, which weighs up the result, from the real thing, which also pays for it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CrowdFixture.h"

using namespace Crowd;
using crowdtest::CrowdFixture;
using What = Actions::TypeOfActionBeingPerformed;

namespace {

class ActionsTest : public CrowdFixture {
protected:
    // All citizens in these tests get the same genes, so no result comes from a difference between
    // partners.
    std::vector<int> kin() { return genes({1, 0, 1}, {1, 0, 1}); }
    Actions& act(GajoCitizen* c) { return *mind(c).actions; }
};

TEST_F(ActionsTest, NegoceiaBartersWhatEachCanSpare) {
    struct Row {
        std::array<float, 3> mine, theirs;
        float tMine, tTheirs;
        std::array<float, 3> mineAfter, theirsAfter;
        float gain, result;
    };
    // What a citizen can spare is its stock less a quarter of its threshold: 50 - 40/4 = 40 and 30
    // - 20/4 = 25 in the first row. The smaller amount is swapped, and the result is 1 - 1/gain,
    // so 25 gives 0.96. In the last row 30 and 12 add up to a gain of 42. A stock of -1 takes no
    // part and stays -1.
    const std::vector<Row> rows = {
        // offer chemical 0 (40 spare), counter-offer chemical 2 (25 spare): 25 change hands
        {{50, -1, 10}, {5, -1, 30}, 40, 20, {25, -1, 35}, {30, -1, 5}, 25, 0.96f},
        // the partner is full of the offered chemical: no offer at all
        {{50, -1, 10}, {1000, -1, 30}, 40, 20, {50, -1, 10}, {1000, -1, 30}, 0, 0},
        // an offer without any counter-offer trades nothing
        {{50, -1, -1}, {5, -1, -1}, 40, 20, {50, -1, -1}, {5, -1, -1}, 0, 0},
        // both offers pair with the first counter-offer (chemical 1): 30 of chemical 0 for 30
        // of 1, then 1 for 1, cut from 12.9 to 12, which moves nothing but still counts
        {{60, 20.9f, -1}, {0, 40, -1}, 32, 40, {30, 50.9f, -1}, {30, 10, -1}, 42, 1 - 1.0f / 42},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Row& r = rows[i];
        // The list is shared by all rows, so the citizens of the previous row are taken out before
        // new ones are made.
        CitizenFactory::listaGajos.clear();
        GajoCitizen* me = citizen({0, 0, 0}, kin());
        GajoCitizen* prey = citizen({1, 0, 0}, kin());
        me->metabolism->chemicals = r.mine;
        prey->metabolism->chemicals = r.theirs;
        me->metabolism->gajoFomeEnergyThereshold = r.tMine;
        prey->metabolism->gajoFomeEnergyThereshold = r.tTheirs;

        // Not for real: the same result and gains, nothing moves.
        EXPECT_FLOAT_EQ(act(me).negoceia(prey, false), r.result);
        EXPECT_EQ(me->metabolism->chemicals, r.mine);
        EXPECT_FLOAT_EQ(act(me).negoceia(prey, true), r.result);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(me->metabolism->chemicals[k], r.mineAfter[k]);
            EXPECT_FLOAT_EQ(prey->metabolism->chemicals[k], r.theirsAfter[k]);
        }
        // Both partners remember the same gain, whichever of them started the barter.
        EXPECT_EQ(handler(me).Memoria.ganhoTradingOrSocializing, r.gain);
        EXPECT_EQ(handler(prey).Memoria.ganhoTradingOrSocializing, r.gain);
    }
    EXPECT_EQ(act(citizen({0, 0, 0}, kin())).negoceia(nullptr, true), 0.0f);
}

TEST_F(ActionsTest, ComeProdutorTakesFromTheNextChemicalAndRecordsTheGain) {
    GajoCitizen* me = citizen({0, 0, 0}, kin());
    GajoWorker* w = producer({1, 0, 0}, {1, 0, 1}, {0, 25, 7});
    me->metabolism->chemicals = {20, -1, -1};
    // Attacking a producer ends up in comeProdutor. The eater's chemical 0 is fed from the
    // producer's chemical 1: 15 is added to a stock of 20, and the gain remembered is 15 / 20 =
    // 0.75.
    EXPECT_EQ(act(me).ataca(w), 15.0f);
    EXPECT_EQ(me->metabolism->chemicals[0], 35.0f);
    EXPECT_EQ(w->chemicals()[1], 15.0f);
    EXPECT_FLOAT_EQ(handler(me).Memoria.ganhoTradingOrSocializing, 0.75f);
    EXPECT_EQ(mind(me).dispatcherSpeed, 12.0f);
    EXPECT_TRUE(handler(me).isInteracting);
    EXPECT_EQ(me->whatAmIDoing, What::COME_PRODUTOR);

    // Two chemicals: 7 (all of it, at most 10) and 0; the gain is the last amount over the
    // stocks before eating.
    me->metabolism->chemicals = {-1, 4, 6};
    // The next chemical wraps round at the end: the eater's chemical 1 takes the 7 in slot 2, and
    // its chemical 2 takes the 3 in slot 0. The call returns their sum, 10, while the gain is 3 /
    // (4 + 6).
    w->chemicals() = {3, 2, 7};
    EXPECT_EQ(act(me).comeProdutor(w), 10.0f);
    EXPECT_EQ(me->metabolism->chemicals[1], 11.0f);
    EXPECT_EQ(me->metabolism->chemicals[2], 9.0f);
    EXPECT_EQ(w->chemicals()[2], 0.0f);
    EXPECT_EQ(w->chemicals()[0], 0.0f);
    EXPECT_FLOAT_EQ(handler(me).Memoria.ganhoTradingOrSocializing, 3.0f / 10);

    // Empty stocks before eating divide by 0.01.
    me->metabolism->chemicals = {0, -1, -1};
    w->chemicals() = {0, 12, 0};
    act(me).comeProdutor(w);
    EXPECT_FLOAT_EQ(handler(me).Memoria.ganhoTradingOrSocializing, 2.0f / 0.01f);

    // The producer lets its client go after a second.
    seconds(1.1f);
    EXPECT_FALSE(handler(me).isInteracting);
    EXPECT_EQ(w->_client.get(), nullptr);
    // ataca takes a citizen or a producer, so a bare nullptr would be ambiguous. The cast picks
    // the producer version.
    EXPECT_EQ(act(me).ataca(static_cast<GajoWorker*>(nullptr)), 0.0f);
}

TEST_F(ActionsTest, AttemptMateAgreesBelowTwiceTheSocialThreshold) {
    struct Row {
        float mateConnectedness;
        float result;
        What what;
        MyState mine, theirs;
    };
    // The two rows sit on either side of the limit of 60: at 59 the mate agrees, at exactly 60 it
    // no longer does.
    const std::vector<Row> rows = {
        {59, 1, What::ATTEMPT_MATE_COOPERA, MyState::MATE_YESinitiative_WIN,
         MyState::MATE_NOinitiative_WIN},
        {60, 0, What::ATTEMPT_MATE_NAOCOOPERA, MyState::MATE_YESinitiative_LOSE,
         MyState::MATE_NOinitiative_LOSE},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.mateConnectedness);
        CitizenFactory::listaGajos.clear();
        GajoCitizen* me = citizen({0, 0, 0}, kin());
        GajoCitizen* mate = citizen({1, 0, 0}, kin(), 100, r.mateConnectedness);
        mind(mate).actionPerformed = 0;
        EXPECT_EQ(act(me).attemptMate(mate, false), r.result);
        EXPECT_EQ(me->whatAmIDoing, r.what);
        EXPECT_EQ(mate->whatAmIDoing, r.what);
        EXPECT_EQ(act(me).myanimations->interactionState, r.mine);
        EXPECT_EQ(act(mate).myanimations->interactionState, r.theirs);
        // Both sides must record the same outcome, and a refusal must leave neither of them marked
        // as interacting.
        EXPECT_EQ(handler(me).Memoria.isCooperativeInteractionC, r.result > 0);
        EXPECT_EQ(handler(mate).Memoria.isCooperativeInteractionC, r.result > 0);
        EXPECT_EQ(handler(me).isInteracting, r.result > 0);
        EXPECT_EQ(handler(mate).isInteracting, r.result > 0);
        // The initiator's target is its own position, so it stops walking for the attempt whether
        // or not the mate agrees.
        EXPECT_EQ(me->walker->target(), me->position());
        EXPECT_EQ(mind(mate).snapshot.action, "Still");  // the mate's snapshot was written
    }
}

TEST_F(ActionsTest, MatingForRealCostsEnergyAndRaisesBothConnectedness) {
    // A connectedness of 20 is well under the limit of 60, so the mate is sure to agree and the
    // costs can be checked.
    GajoCitizen* me = citizen({0, 0, 0}, kin(), 100, 20);
    GajoCitizen* mate = citizen({1, 0, 0}, kin(), 100, 20);
    mind(me).relaxation = 0.2f;
    EXPECT_EQ(act(me).attemptMate(mate, true), 1.0f);
    // Mating takes 5 from the initiator's 100 energy.
    EXPECT_FLOAT_EQ(me->metabolism->energy, 95.0f);
    // +5 from the encounter (interaction start) and +5 from mating.
    EXPECT_FLOAT_EQ(me->metabolism->connectedness, 30.0f);
    EXPECT_FLOAT_EQ(mate->metabolism->connectedness, 30.0f);
    EXPECT_EQ(mind(me).dispatcherSpeed, 2.0f);    // reproduz after the 2.5 of the attempt
    EXPECT_EQ(mind(mate).dispatcherSpeed, 4.5f);  // the interaction: 5 - 2.5 x 0.2
    EXPECT_EQ(me->whatAmIDoing, What::REPRODUZ);

    GajoCitizen* zombie = citizen({2, 0, 0}, kin());
    // A zombie gives 0 without a decision: the action stays at ATTEMPT_MATE and does not go on to
    // ATTEMPT_MATE_NAOCOOPERA, as it does when a living mate refuses.
    zombie->iEstado = GajoState::ZOMBIE;
    EXPECT_EQ(act(me).attemptMate(zombie, true), 0.0f);
    EXPECT_EQ(me->whatAmIDoing, What::ATTEMPT_MATE);
}

TEST_F(ActionsTest, AtacaTradesForRealAndStartsAnInteraction) {
    GajoCitizen* me = citizen({0, 0, 0}, kin(), 100);
    GajoCitizen* prey = citizen({1, 0, 0}, kin());
    // These are the stocks and thresholds of the first barter row, so the same 0.96 is expected.
    // The attack adds the energy cost of 5 and the states of both partners.
    me->metabolism->chemicals = {50, -1, 10};
    me->metabolism->gajoFomeEnergyThereshold = 40;
    prey->metabolism->chemicals = {5, -1, 30};
    prey->metabolism->gajoFomeEnergyThereshold = 20;
    // Set to a known state so that the one given to the prey, 11 - 1 = 10, can be checked.
    mind(me).myMarkov->currentState = 11;
    EXPECT_FLOAT_EQ(act(me).ataca(prey), 0.96f);
    EXPECT_EQ(me->whatAmIDoing, What::ATACA_COOPERA);
    EXPECT_EQ(prey->whatAmIDoing, What::ATACA_COOPERA);
    EXPECT_EQ(act(me).myanimations->interactionState, MyState::ATACK_YESinitiative_WIN);
    EXPECT_EQ(act(prey).myanimations->interactionState, MyState::ATACK_NOinitiative_WIN);
    EXPECT_TRUE(animator(me).getBool("initiativeWin"));
    EXPECT_TRUE(animator(prey).getBool("noInitiativeWin"));
    EXPECT_FLOAT_EQ(me->metabolism->energy, 95.0f);
    EXPECT_EQ(handler(me).interactingPartner(), prey);
    EXPECT_EQ(mind(prey).myMarkov->currentState, 10);  // the initiator's state minus one
    EXPECT_EQ(mind(me).dispatcherSpeed, 10.0f);

    // Nothing to trade (the partner is full): not cooperative.
    prey->metabolism->chemicals = {1000, -1, 1000};
    EXPECT_EQ(act(me).ataca(prey), 0.0f);
    EXPECT_EQ(me->whatAmIDoing, What::ATACA_NAOCOOPERA);
    EXPECT_FALSE(handler(prey).Memoria.isCooperativeInteractionC);
}

TEST_F(ActionsTest, MovementWalksWandersOrStays) {
    GajoCitizen* me = citizen({0, 0, 0}, kin(), 10);
    auto* w = me->walker.get();
    auto* nav = w->getNavigation();
    // Global::whatAmIDoing is checked below, so this citizen has to be the tracked one.
    Global::whoIsBeingTracked = me->id;
    act(me).move(wf::Vec3{3, 0, 4});
    EXPECT_EQ(w->target(), (wf::Vec3{3, 0, 4}));
    EXPECT_EQ(nav->locomotionMode, LocomotionMode::MODE_WALKING);
    EXPECT_TRUE(animator(me).getBool("walk"));
    // One move costs 0.01 energy, taken from the 10 it started with.
    EXPECT_FLOAT_EQ(me->metabolism->energy, 9.99f);
    EXPECT_EQ(Global::whatAmIDoing, What::MOVE);

    // Running only in a very unusual mood.
    mind(me).psy->mood = {-0.6f, 0.6f, -0.6f};
    act(me).move(wf::Vec3{1, 0, 1});
    EXPECT_EQ(nav->locomotionMode, LocomotionMode::MODE_RUNNING);

    // A zero point wanders to the goal point, moving on when already close to it.
    const wf::Vec3 goal = w->preferedPosition;
    // Standing exactly on the goal point forces the wander to pick another one. From farther away
    // it could keep the same goal.
    me->transform().setPosition(goal);
    const int before = w->currentGoalPoint;
    act(me).makeMovement(wf::Vec3{});
    EXPECT_NE(w->currentGoalPoint, before);
    EXPECT_EQ(w->target(), w->preferedPosition);
    EXPECT_EQ(mind(me).dispatcherSpeed, 5.0f);  // the wander's pause comes last here
    EXPECT_EQ(Global::whatAmIDoing, What::MOVE);

    // With a zero goal point the agent stays where it is instead of wandering forever.
    w->preferedPosition = wf::Vec3{};
    // The list holds nothing but a zero point, so moving on to the next goal cannot find a usable
    // one either.
    w->goalPoints.assign(1, wf::Vec3{});
    me->transform().setPosition({7, 0, 7});
    EXPECT_EQ(act(me).wander(), -0.01f);
    EXPECT_EQ(w->target(), (wf::Vec3{7, 0, 7}));
    EXPECT_EQ(mind(me).dispatcherSpeed, 5.0f);
}

TEST_F(ActionsTest, AnimaSetsTheParametersOfEachState) {
    struct Row {
        int state;
        int action;  // -1: not set
        std::vector<const char*> on;
    };
    // States 0 to 7 set flags and leave action alone, with ataca for the first four and mate for
    // the rest. States 8 to 15 set action to the state less 7, so 8 gives 1 and 15 gives 8. State
    // 16 sets nothing.
    const std::vector<Row> rows = {
        {0, -1, {"noInitiativeLose", "ataca"}},
        {1, -1, {"noInitiativeWin", "ataca"}},
        {2, -1, {"initiativeLose", "ataca"}},
        {3, -1, {"initiativeWin", "ataca"}},
        {4, -1, {"mate"}},
        {5, -1, {"noInitiativeWin", "mate"}},
        {6, -1, {"mate"}},
        {7, -1, {"initiativeWin", "mate"}},
        {8, 1, {}},
        {9, 2, {"mate"}},
        {10, 3, {"mate"}},
        {11, 4, {"mate"}},
        {12, 5, {"ataca"}},
        {13, 6, {"ataca"}},
        {14, 7, {"ataca"}},
        {15, 8, {}},
        {16, -1, {}},
    };
    const char* all[] = {"noInitiativeLose", "noInitiativeWin", "initiativeLose",
                         "initiativeWin",    "ataca",           "mate"};
    GajoCitizen* me = citizen({0, 0, 0}, kin());
    for (auto& r : rows) {
        SCOPED_TRACE(r.state);
        // One animator serves all rows, so flags left by the previous state have to be cleared.
        animator(me).resetParameters();
        // This flag starts as true so that the states that clear it can be told from those that
        // leave it alone. The -1 in action does the same for a value that is not written.
        animator(me).setBool("initiativeLose", true);
        animator(me).setInteger("action", -1);
        act(me).myanimations->set(r.state);
        act(me).myanimations->anima();
        EXPECT_EQ(animator(me).getInteger("action"), r.action);
        for (const char* f : all) {
            const std::string name = f;
            bool expected = std::find_if(r.on.begin(), r.on.end(),
                                         [&](const char* o) { return name == o; }) != r.on.end();
            // Set before the call; only 4 and 6 clear it.
            if (name == "initiativeLose") expected = r.state != 4 && r.state != 6;
            // All six flags are compared, not just those listed in the row, so a flag set by
            // mistake fails as well.
            EXPECT_EQ(animator(me).getBool(f), expected) << f;
        }
    }
}

}  // namespace
