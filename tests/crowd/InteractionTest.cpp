/*
 * Puts pairs of citizens side by side and checks how an interaction joins them, how it ends and
 * what their memories keep. A start on one citizen acts on both, so the tests read partner links,
 * dispatcher speed, chain state and animation flags back through the handler, mind and animator of
 * each. A stop undoes most of this on both sides, unless the partner is a zombie or destroyed. The
 * later tests take memory, the mating action and the scoring functions separately, with moods,
 * stocks and states set by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CrowdFixture.h"

using namespace Crowd;
using crowdtest::CrowdFixture;

namespace {

class InteractionTest : public CrowdFixture {
protected:
    // Both citizens of a pair are built from this one genome, so differences between them never
    // come from their genes.
    std::vector<int> kin() { return genes({1, 0, 0}, {1, 0, 0}); }
};

TEST_F(InteractionTest, StartLinksBothSidesAndStopReleasesBoth) {
    GajoCitizen* a = citizen({0, 0, 0}, kin(), 100, 40);
    GajoCitizen* b = citizen({1, 0, 0}, kin(), 100, 40);
    mind(a).myMarkov->currentState = 7;
    // Walking is switched on first so that MODE_STOPPED below can only be the work of the start.
    a->walker->getNavigation()->startWalking();
    a->startInteraction(b, 7.5f);
    for (GajoCitizen* g : {a, b}) {
        EXPECT_TRUE(handler(g).isInteracting);
        EXPECT_EQ(handler(g).interactionState, InteractionState::WANTS_TO_GET_LINK);
        // 7.5 is above the two-second minimum, so it arrives as the speed unchanged.
        EXPECT_EQ(mind(g).dispatcherSpeed, 7.5f);
        EXPECT_EQ(handler(g).Memoria.numeroInteracoes, 1);
        EXPECT_FLOAT_EQ(handler(g).Memoria.duracaoMediaInteracoes, 7.5f);
        // Created with 40, and one start adds 5 to each side, not just to the caller.
        EXPECT_FLOAT_EQ(g->metabolism->connectedness, 45.0f);
        EXPECT_TRUE(animator(g).getBool("interact"));
        EXPECT_EQ(g->walker->getNavigation()->locomotionMode, LocomotionMode::MODE_STOPPED);
    }
    EXPECT_EQ(handler(a).interactingPartner(), b);
    EXPECT_EQ(handler(b).interactingPartner(), a);
    // A new chain rests in state 0, so the 6 was set by the call on a, without a step of b's own
    // chain.
    EXPECT_EQ(mind(b).myMarkov->currentState, 6);

    // Each value that the stop must clear is first made non-default, some on a and some on b.
    // Without this the loop below would pass even if the stop cleared nothing, or only the
    // caller's side.
    handler(a).Memoria.typeOfInteraction = TypeRelationship::SOCIAL;
    handler(b).Memoria.isCooperativeInteractionC = true;
    animator(b).setBool("frente_a_frente", true);
    a->stopInteraction();
    for (GajoCitizen* g : {a, b}) {
        EXPECT_FALSE(handler(g).isInteracting);
        EXPECT_EQ(handler(g).interactionState, InteractionState::NEPIA);
        EXPECT_EQ(mind(g).dispatcherSpeed, 0.5f);
        EXPECT_EQ(handler(g).Memoria.typeOfInteraction, TypeRelationship::VOID);
        EXPECT_FALSE(handler(g).Memoria.isCooperativeInteractionC);
        EXPECT_FALSE(animator(g).getBool("interact"));
        EXPECT_FALSE(animator(g).getBool("frente_a_frente"));
    }
    EXPECT_EQ(handler(a).interactingPartner(), nullptr);
    EXPECT_EQ(handler(b).interactingPartner(), a);  // the partner's own link is left alone
    EXPECT_EQ(a->walker->target(), a->walker->preferedPosition);
    EXPECT_EQ(a->walker->getNavigation()->locomotionMode, LocomotionMode::MODE_WALKING);
}

TEST_F(InteractionTest, ShortInteractionsLastAtLeastTwoSecondsAndDurationsAccumulate) {
    GajoCitizen* a = citizen({0, 0, 0}, kin());
    GajoCitizen* b = citizen({1, 0, 0}, kin());
    // The minimum applies to the speed on both sides: 1.5 is raised to 2.
    handler(a).start(b, 1.5f);
    EXPECT_EQ(mind(a).dispatcherSpeed, 2.0f);
    EXPECT_EQ(mind(b).dispatcherSpeed, 2.0f);
    handler(a).start(b, 4.0f);
    handler(a).start(b, 2.0f);
    EXPECT_EQ(handler(a).Memoria.numeroInteracoes, 3);
    // Each start adds its duration divided by the count so far: 1.5 + 2 + 0.667, about 4.17. The
    // first term uses the 1.5 that was asked for, not the raised 2. Starting again with the same
    // partner, without a stop between, still counts.
    EXPECT_FLOAT_EQ(handler(a).Memoria.duracaoMediaInteracoes, 1.5f / 1 + 4.0f / 2 + 2.0f / 3);
}

TEST_F(InteractionTest, TooCloseStepsBackTooFarBreaks) {
    GajoCitizen* a = citizen({0, 0, 0}, kin());
    GajoCitizen* b = citizen({0, 0, 0.5f}, kin());
    b->transform().setRotation(wf::Quat::euler(0, 180, 0));  // facing a
    handler(a).start(b, 3.0f);                               // 0.5 is below 1.5 x RAIO
    animator(a).update(0);  // the cross-fade is asked for; an update with no time starts it
    EXPECT_EQ(animator(a).nextStateInfo(0).fullPathHash,
              wf::Animator::stringToHash("Base Layer.WalkBack"));
    // Back by 2% of the height of 2 along its own forward, pushed by the partner's.
    EXPECT_NEAR(a->position().z, -0.04f, 1e-5);

    b->transform().setPosition({0, 0, 1.4f});
    // With a at -0.04 the distance is 1.44, still inside the limit. The next position makes it
    // 1.64, so the two checks hold the limit between these values.
    handler(a).breakIfFarAway();
    EXPECT_TRUE(handler(a).isInteracting);
    b->transform().setPosition({0, 0, 1.6f});  // beyond 3 x RAIO from a at -0.04
    handler(a).breakIfFarAway();
    EXPECT_FALSE(handler(a).isInteracting);
    EXPECT_FALSE(handler(b).isInteracting);
}

TEST_F(InteractionTest, StopLeavesADeadPartnerAlone) {
    GajoCitizen* a = citizen({0, 0, 0}, kin());
    GajoCitizen* b = citizen({1, 0, 0}, kin());
    handler(a).start(b, 3.0f);
    b->iEstado = GajoState::ZOMBIE;
    handler(a).stop();
    EXPECT_FALSE(handler(a).isInteracting);
    EXPECT_TRUE(handler(b).isInteracting);
    // A stop that reached b would have put its speed back to 0.5.
    EXPECT_EQ(mind(b).dispatcherSpeed, 3.0f);

    // A destroyed partner reads as gone.
    handler(a).start(b, 3.0f);
    engine.scene().destroy(b->gameObject());
    engine.frame();
    handler(a).stop();
    EXPECT_FALSE(handler(a).isInteracting);
}

TEST_F(InteractionTest, MemoryCountsInteractionsAndCooperationsPerPartner) {
    GajoCitizen* a = citizen({0, 0, 0}, kin());
    GajoCitizen* seven = citizen({1, 0, 0}, kin());
    // The calls below name their partner by the id 1. The second citizen must hold that id, or the
    // genome check would compare the wrong citizen.
    ASSERT_EQ(seven->id, 1);
    auto& m = handler(a).Memoria;
    m.setInteractionPartner(1, 0.5f, TypeRelationship::SOCIAL);
    m.setInteractionPartner(1, 0.5f, TypeRelationship::SOCIAL);
    ASSERT_EQ(m.listOfInteractionPartners.size(), 1u);
    // This refers into the list, and the unknown id further down adds a record that may move the
    // others. Do not use it after that call.
    auto& rec = m.listOfInteractionPartners[0];
    EXPECT_EQ(rec.qtInteractions, 2);
    EXPECT_EQ(rec.qtCooperations, 2);
    // These two stand one behind the record's own count of 2, while the N and W totals agree with
    // it.
    EXPECT_EQ(m.totalInteracoesComEsteGajo, 1);
    EXPECT_EQ(m.totalCooperativeActionComEsteGajo, 1);
    EXPECT_EQ(m.totalInteractionsN, 2);
    EXPECT_EQ(m.totalCooperativeInteractionsW, 2);
    EXPECT_EQ(rec.dna, seven->blueprint->dna);  // the partner's genome, by reference
    EXPECT_EQ(m.typeOfInteraction, TypeRelationship::SOCIAL);
    EXPECT_EQ(m.idInteractionPartner, 1);

    // A trade with an unknown id: one interaction, no cooperation, an all-zero genome.
    m.setInteractionPartner(7, 0, TypeRelationship::TRADE);
    ASSERT_EQ(m.listOfInteractionPartners.size(), 2u);
    auto& r7 = m.listOfInteractionPartners[1];
    EXPECT_EQ(r7.qtInteractions, 1);
    EXPECT_EQ(r7.qtCooperations, 0);
    EXPECT_EQ(*r7.dna, std::vector<int>(42, 0));
    EXPECT_FALSE(m.isCooperativeInteractionC);
    // Lookups go by id: the trade with 7 leaves the count for 1 at 2, and an id never met gives 0
    // without needing a record.
    EXPECT_EQ(m.howManyTimesHaveWeInteractedBefore(1), 2);
    EXPECT_EQ(m.howManyTimesHaveWeInteractedBefore(3), 0);

    // Recording a VOID interaction (forgetting) changes nothing.
    m.setInteractionPartner(9, 1, TypeRelationship::VOID);
    EXPECT_EQ(m.listOfInteractionPartners.size(), 2u);
    // Two social interactions plus one trade make 3. The VOID call adds neither a record nor a
    // count, and the last partner stays 7.
    EXPECT_EQ(m.totalInteractionsN, 3);
    EXPECT_EQ(m.idInteractionPartner, 7);
}

TEST_F(InteractionTest, MateStepRecordsThePartnerOnBothMinds) {
    GajoCitizen* a = citizen({0, 0, 0}, kin());
    GajoCitizen* b = citizen({1, 0, 0}, kin(), 100, /*connectedness=*/40);  // agrees
    mind(a).scanNeighbourhood();
    // No chain step is run here. The state is set by hand to match the action, so the test covers
    // the action and not the choice that leads to it.
    mind(a).myMarkov->currentState = 7;
    mind(a).performAction(7);
    auto& mem = handler(a).Memoria;
    ASSERT_EQ(mem.listOfInteractionPartners.size(), 1u);
    EXPECT_EQ(mem.listOfInteractionPartners[0].id, b->id);
    EXPECT_EQ(mem.listOfInteractionPartners[0].qtCooperations, 0);  // recorded with success 0
    EXPECT_TRUE(mem.isCooperativeInteractionC);                     // set by the attempt
    EXPECT_EQ(mind(a).valueRet, 1.0f);
    EXPECT_EQ(animator(a).getInteger("action"), 4);
    // The action links the partner just as a direct start does: b points back at a and its chain
    // is moved to 6.
    EXPECT_EQ(handler(b).interactingPartner(), a);
    EXPECT_EQ(mind(b).myMarkov->currentState, 6);
}

TEST(PsychologyTest, MoodCompatibility) {
    struct Row {
        wf::Vec3 m1, m2;
        float score;
    };
    const std::vector<Row> rows = {
        {{0.9f, 0.9f, 0.9f}, {0.7f, 0.7f, 0.1f}, 0.25f},  // c = 0.5 is not above 0.5
        {{0.2f, 0.9f, 0.9f}, {0.2f, 0.9f, 0.9f}, -1.0f},
        {{0.9f, 0.9f, 0.9f}, {0.9f, 0.9f, 0.9f}, 1.0f},
        {{0.9f, 0.1f, 0.9f}, {0.9f, 0.1f, 0.1f}, 1.0f},
        {{0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, 0.25f},
    };
    // Exact comparison works because the expected scores, -1, 0.25 and 1, have exact binary forms.
    for (auto& r : rows) EXPECT_EQ(InteractionHandler::psychologyAccessment(r.m1, r.m2), r.score);
}

TEST_F(InteractionTest, DialogueScoreFromStocksAndMoods) {
    GajoCitizen* a = citizen({0, 0, 0}, kin());
    GajoCitizen* b = citizen({1, 0, 0}, kin());
    a->metabolism->chemicals = {10, -1, 0};
    b->metabolism->chemicals = {2, 5, -1};
    mind(a).psy->mood = mind(b).psy->mood = {0.1f, 0.1f, 0.1f};
    // The 0.25 is the mood score of two moods of all 0.1, as in the last row of the table above.
    // The rest comes from the stocks.
    EXPECT_FLOAT_EQ(handler(a).engageInDialog(b), 0.9375f + 0.25f);
}

TEST_F(InteractionTest, ResetClearsTheInteractionFlagsOnlyWhenOneIsOn) {
    GajoCitizen* a = citizen({0, 0, 0}, kin());
    animator(a).setBool("mate", true);
    // A control: the reset must clear mate without touching a flag that belongs to walking.
    animator(a).setBool("walk", true);
    handler(a).resetInteractionAnimationVariables();
    EXPECT_FALSE(animator(a).getBool("mate"));
    EXPECT_TRUE(animator(a).getBool("walk"));
}

}  // namespace
