/*
 * Drives the mind of a citizen one stage at a time in a small live scene and reads back the fields
 * each stage leaves. The neighbourhood scan finds the closest mate, prey and producer, the sensor
 * pass turns them into flags, and performAction acts on the stored pointers, so tests that need no
 * scan set the pointers by hand. One test runs processBehavior, which takes a whole step and feeds
 * its reward back into the chain. Global settings and factory lists are shared by the process, and
 * the fixture's guard puts them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrowdFixture.h"

using namespace Crowd;
using crowdtest::CrowdFixture;
using What = Actions::TypeOfActionBeingPerformed;

namespace {

// A stranger misses kin at each position: 1,0,0 against 0,1,1 differs three times out of three.
// Two kin match in both directions, so one citizen can be closest mate and closest prey at once.
class BehaviorTest : public CrowdFixture {
protected:
    // Seeks chemical 0 and carries chemical 0: trades with and courts its own kind.
    std::vector<int> kin() { return genes({1, 0, 0}, {1, 0, 0}); }
    // Carries exactly what kin does not seek and seeks the opposite: neither its trading
    // partner (one matching gene pair would do) nor its mate.
    std::vector<int> stranger() { return genes({0, 1, 1}, {0, 1, 1}); }
    // The scan comes first because the flags describe the partners and distances it has just
    // stored. Tests call this again after each change to the world.
    void sense(GajoCitizen* c) {
        mind(c).scanNeighbourhood();
        mind(c).accessesSituation();
    }
};

TEST_F(BehaviorTest, ScanFindsNearestCompatiblePartnersAndCountsNeighbours) {
    // Spread out so that no partner is crowded (see the crowding test).
    GajoCitizen* me = citizen({0, 0, 0}, kin());
    GajoCitizen* near = citizen({1, 0, 0}, kin());
    citizen({4, 0, 0}, kin());
    citizen({0, 0, 3}, stranger());
    GajoCitizen* busy = citizen({0, 0, -3}, kin());
    handler(busy).isInteracting = true;
    // The zombie is exactly as near as `near`, 1 unit away on the other side, yet it may be
    // neither partner nor neighbour.
    GajoCitizen* zombie = citizen({-1, 0, 0}, kin());
    zombie->iEstado = GajoState::ZOMBIE;
    GajoWorker* food = producer({0, 0, 2}, {1, 0, 0}, {10, 10, 10});
    // This producer is nearer than the food, 0.5 against 2, so the test fails if distance alone
    // decides.
    producer({-0.5f, 0, 0}, {0, 1, 1}, {10, 10, 10});  // no gene pair matches: not food

    sense(me);
    auto& b = mind(me);
    EXPECT_EQ(b.closestMate.get(), near);
    EXPECT_EQ(b.closestPrey.get(), near);
    EXPECT_EQ(b.closestProdutor.get(), food);
    EXPECT_FLOAT_EQ(b.distanceToClosestMate, 1.0f);
    EXPECT_FLOAT_EQ(b.distanceToClosestProdutor, 2.0f);
    // Every live citizen but me counts, busy or not, compatible or not.
    EXPECT_EQ(me->bInteractingNeighbours, 4);  // within hitDistance + 1 = 4.1
    EXPECT_EQ(me->bNumNeighbours, 4);          // within proxemia 5.25
}

TEST_F(BehaviorTest, SensorsFollowNeedsDistancesAndMemory) {
    // Both needs start at 10, under the thresholds of 30 that the fixture sets, so the citizen is
    // hungry and in heat at once.
    GajoCitizen* me = citizen({0, 0, 0}, kin(), /*energy=*/10, /*connectedness=*/10);
    GajoCitizen* mate = citizen({2, 0, 0}, kin());
    auto& b = mind(me);
    sense(me);
    EXPECT_TRUE(b.bFome);
    EXPECT_TRUE(b.bHeat);
    EXPECT_TRUE(b.bPreyExists);
    EXPECT_FALSE(b.bPertoPrey);  // 2 is beyond 3 x RAIO = 1.5
    EXPECT_TRUE(b.bPertoMate);   // within the reproductive distance 3.1
    EXPECT_TRUE(b.bDesconhecido);
    EXPECT_FALSE(b.bConhecido);
    EXPECT_TRUE(b.bNInteract);
    EXPECT_FALSE(b.bInteract);

    // Two inputs change together before the second pass, the remembered partner and the chain's
    // state, and the four flags below flip as two opposite pairs.
    handler(me).Memoria.setInteractionPartner(mate->id, 0, TypeRelationship::TRADE);
    mind(me).myMarkov->currentState = 9;
    sense(me);
    EXPECT_TRUE(b.bConhecido);
    EXPECT_FALSE(b.bDesconhecido);
    EXPECT_TRUE(b.bInteract);
    EXPECT_FALSE(b.bNInteract);

    // A near producer marks "known" and "not interacting" as well.
    GajoWorker* w = producer({1, 0, 0}, {1, 0, 0}, {10, 10, 10});
    // The mate is moved away and the memory emptied below, so that "known" can come only from the
    // producer 1 unit away.
    mate->transform().setPosition({30, 0, 0});
    mind(me).myMarkov->currentState = 0;
    handler(me).Memoria.listOfInteractionPartners.clear();
    sense(me);
    EXPECT_EQ(b.closestProdutor.get(), w);
    EXPECT_TRUE(b.bPertoProdutor);
    EXPECT_TRUE(b.bConhecido);
    // The producer is still listed and still 1 unit away, so the setting alone hides it. The near
    // flag has to fall too and not keep its value from the pass before.
    Global::hasProdutores = false;
    sense(me);
    EXPECT_FALSE(b.bProdutorExists);
    EXPECT_FALSE(b.bPertoProdutor);
}

TEST_F(BehaviorTest, SameMateChosenThreeTimesInARowIsWanderedAwayFrom) {
    GajoCitizen* me = citizen({0, 0, 0}, kin());
    GajoCitizen* mate = citizen({1, 0, 0}, kin(), 100, /*connectedness=*/200);  // refuses
    GajoCitizen* other = citizen({30, 0, 0}, kin(), 100, 200);
    auto& b = mind(me);
    // Writing closestMate directly skips the scan, so `other` can be chosen although it stands 30
    // units away.
    auto choose7 = [&](GajoCitizen* m) {
        b.closestMate = m;
        b.performAction(7);
        return me->whatAmIDoing;
    };
    EXPECT_EQ(choose7(mate), What::ATTEMPT_MATE_NAOCOOPERA);
    EXPECT_EQ(choose7(mate), What::ATTEMPT_MATE_NAOCOOPERA);
    EXPECT_EQ(choose7(mate), What::MOVE);  // performed as wander: ends with a movement
    EXPECT_EQ(b.distanciaObjectivo, 100.0f);
    EXPECT_EQ(b.dispatcherSpeed, 1.0f);
    // The walker heads for its own preferred position and not for the mate, which is what makes
    // the step a wander.
    EXPECT_EQ(me->walker->target(), me->walker->preferedPosition);

    // Another mate in between starts the count again.
    EXPECT_EQ(choose7(other), What::ATTEMPT_MATE_NAOCOOPERA);
    // The count begins at 1 again here, so the wander comes on the third of these calls, although
    // it is the sixth choice of this mate in all.
    EXPECT_EQ(choose7(mate), What::ATTEMPT_MATE_NAOCOOPERA);
    EXPECT_EQ(choose7(mate), What::ATTEMPT_MATE_NAOCOOPERA);
    EXPECT_EQ(choose7(mate), What::MOVE);
}

// Mating (7) and trading (10, 11) share one count of repeated choices of the same partner;
// a missing partner leaves the count alone. A wandered step returns -0.01.
TEST_F(BehaviorTest, RepeatedPartnerCountSpansMatingAndTrading) {
    Global::hasProdutores = false;
    struct Step {
        int state;
        bool partner;
    };
    struct Row {
        const char* what;
        std::vector<Step> steps;
        std::vector<bool> wandered;
    };
    // In the last row the count goes 1, stays 1 while the partner is missing, then 2 and 3, so
    // only the fourth step wanders. In the row before it, state 9 adds nothing, so the third step
    // reaches 2 at most and is carried out.
    const std::vector<Row> rows = {
        {"trade thrice", {{11, true}, {11, true}, {11, true}}, {false, false, true}},
        {"new prey counts too", {{10, true}, {11, true}, {10, true}}, {false, false, true}},
        {"mate, then trade", {{7, true}, {11, true}, {11, true}}, {false, false, true}},
        {"known prey is not counted", {{11, true}, {9, true}, {11, true}}, {false, false, false}},
        {"missing partner",
         {{11, true}, {11, false}, {11, true}, {11, true}},
         {false, false, false, true}},
    };
    GajoCitizen* me = citizen({0, 0, 0}, kin());
    GajoCitizen* other = citizen({1, 0, 0}, kin());
    auto& b = mind(me);
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        // One mind serves all rows, so the count of the previous row must be cleared. Ids start at
        // 0 in the fixture, which makes -1 match no citizen.
        b.previousPartnerID = -1;
        b.qtInteractionsWithThisPartner = 0;
        for (size_t i = 0; i < r.steps.size(); ++i) {
            // Both pointers are set because mating looks at the mate and trading at the prey.
            b.closestMate = b.closestPrey = r.steps[i].partner ? other : nullptr;
            b.performAction(r.steps[i].state);
            // Comparing the two truth values catches a wander that comes too early as well as one
            // that is missing.
            EXPECT_EQ(b.valueRet == -0.01f, r.wandered[i]) << "step " << i;
        }
    }
}

TEST_F(BehaviorTest, NearerProducerIsWalkedToAndEatenFrom) {
    GajoCitizen* me = citizen({0, 0, 0}, kin());
    citizen({4, 0, 0}, kin());
    GajoWorker* w = producer({0, 0, 2}, {1, 0, 0}, {30, 30, 30});
    me->metabolism->chemicals = {20, -1, -1};
    auto& b = mind(me);
    // The sensor pass is left out: performAction needs what the scan stored, not the flags.
    b.scanNeighbourhood();
    b.performAction(2);
    EXPECT_EQ(me->walker->target(), (wf::Vec3{0, 0, 2}));
    EXPECT_EQ(b.distanciaObjectivo, 2.0f);

    b.performAction(11);
    EXPECT_EQ(b.actions->myanimations->interactionState, MyState::ATACAPRODUTOR);
    EXPECT_EQ(animator(me).getInteger("action"), 8);
    EXPECT_EQ(me->whatAmIDoing, What::COME_PRODUTOR);
    EXPECT_FLOAT_EQ(me->metabolism->chemicals[0], 40.0f);  // 20 + (30 - 10) from chemical 1
    // The two sides do not change by the same amount: this stock falls by 10, from 30 to 20, while
    // the citizen's chemical 0 rises by 20. The value returned is the citizen's gain.
    EXPECT_EQ(w->chemicals()[1], 20.0f);
    EXPECT_EQ(b.valueRet, 20.0f);
    EXPECT_EQ(w->_client.get(), me);
    EXPECT_TRUE(handler(me).isInteracting);
}

TEST_F(BehaviorTest, CrowdedMateIsReplacedByTheLastCompatibleCitizenOutsideTheRing) {
    // The rows sit on either side of the limit: 4 agents around the mate leave it chosen, and a
    // fifth makes the scan give it up.
    struct Row {
        int crowd;  // agents around the mate besides the mate itself
        bool replaced;
    };
    for (Row r : {Row{4, false}, Row{5, true}}) {
        SCOPED_TRACE(r.crowd);
        CitizenFactory::listaGajos.clear();
        GajoCitizen* me = citizen({0, 0, 0}, kin());
        GajoCitizen* mate = citizen({10, 0, 0}, kin());
        GajoCitizen* alt = citizen({-20, 0, 0}, kin());
        for (int i = 0; i < r.crowd; ++i) {
            auto& o = engine.scene().createObject("bystander");
            o.transform().setPosition({10, 0, 0.3f * static_cast<float>(i + 1)});
            // A bare worker is enough to crowd the mate. It is put in neither factory list here,
            // so it serves as a body and not as food.
            o.addComponent<GajoWorker>()->init();
        }
        auto& b = mind(me);
        b.scanNeighbourhood();
        EXPECT_EQ(b.closestMate.get(), r.replaced ? alt : mate);
        // After a replacement the pointer and the distance no longer belong together: `alt` is 20
        // away while the field still says 10. Code that needs the real distance has to measure it
        // again.
        EXPECT_FLOAT_EQ(b.distanceToClosestMate, 10.0f);  // the old distance stays
        // The crowds of both rows stand at the same spot, so the first one must be gone before the
        // next row counts its own.
        for (auto* g : Gajo::all()) engine.scene().destroy(g->gameObject());
        engine.frame();
    }
}

TEST_F(BehaviorTest, RewardIsCappedAtNineForTheChainButCarriedWholeAsBonus) {
    Global::hasProdutores = false;
    GajoCitizen* me = citizen({0, 0, 0}, kin());  // alone, content: S0 -> S3 for sure
    auto& b = mind(me);
    // The success of the previous action feeds this step's reward, and 12 is chosen to lie above
    // the cap of 9.
    b.sucessoAccaoAnterior = 12.0f;
    b.processBehavior();
    EXPECT_EQ(b.actionPerformed, 3);
    EXPECT_EQ(b.reward, 9.0f);
    EXPECT_GT(b.rewards->rTotal, 12.0f);
    EXPECT_EQ(b.sucessoAccaoAnterior, b.rewards->rTotal);
    // The chain got 0.9: each of the 11 rivals into S3 lost 0.9 / 11.
    EXPECT_EQ(b.myMarkov->stateList[0].transicoes[4].probabilidade, 1.0f);
    // 0.9 / 11 is about 0.0818, so a rival that started at 1 ends near 0.9182.
    EXPECT_FLOAT_EQ(b.myMarkov->stateList[7].transicoes[0].probabilidade, 1.0f - 0.9f / 11);
    EXPECT_EQ(b.snapshot.action, "Wander");
    EXPECT_EQ(handler(me).Memoria.ganhoTradingOrSocializing, 0.0f);
}

TEST_F(BehaviorTest, EmotionBlendsMotivationWithMoodAndMoodDrifts) {
    GajoCitizen* me = citizen({0, 0, 0}, kin());
    auto& b = mind(me);
    b.rewards->_mot = 1.0f;
    b.rewards->_urg = 0.0f;
    b.psy->mood = {0.8f, 0.4f, 0.6f};
    b.emotionalUpdate();
    // The numbers fit a blend of 0.55 new input and 0.45 mood: 0.55 x 1 + 0.45 x 0.8 = 0.91, and
    // 0.45 x 0.4 = 0.18 where the urge is 0.
    EXPECT_FLOAT_EQ(b.psy->emotion.x, 0.91f);
    EXPECT_FLOAT_EQ(b.psy->emotion.y, 0.18f);
    EXPECT_EQ(b.psy->emotion.z, 0.0f);
    // Mood moves a twentieth of the way to the new emotion: 0.8 + 0.05 x (0.91 - 0.8) = 0.8055,
    // and 0.6 falls to 0.57 because emotion z is 0.
    EXPECT_FLOAT_EQ(b.psy->mood.x, 0.8055f);
    EXPECT_FLOAT_EQ(b.psy->mood.z, 0.57f);
    EXPECT_EQ(b.time, 1);
}

TEST_F(BehaviorTest, MissingTargetsAreLoggedWithTheLifeState) {
    struct Row {
        int state;
        const char* line;
    };
    // The texts are compared whole, so spacing counts: the life state follows directly after
    // "closestPrey" in the last two rows, and state 1 has more text behind it.
    const std::vector<Row> rows = {
        {1, "Move MATE mas sem closestMate VIVOplease increase the size of the population?"},
        {2, "MovePrey mas sem closestMate VIVO"},
        {4, "~FOUND MATE mas sem closestMate VIVO"},
        {5, "CONHECIDO mas sem closestMate VIVO"},
        {6, "DESCONHECIDO mas sem closestMate VIVO"},
        {9, "Conhecido Prey Prey mas sem closestPreyVIVO"},
        {10, "DesConhecido Prey mas sem closestPreyVIVO"},
    };
    GajoCitizen* me = citizen({0, 0, 0}, kin());
    for (auto& r : rows) {
        // A new capture for each row keeps earlier messages out, so the one-element list also
        // proves that nothing else was logged.
        wf::LogCapture log;
        mind(me).performAction(r.state);
        EXPECT_EQ(log.texts(), std::vector<std::string>{r.line}) << r.state;
        EXPECT_EQ(log.countLevel(wf::LogLevel::Error), 1);
    }
    wf::LogCapture log;
    mind(me).performAction(11);  // nothing to trade with or eat: skipped quietly
    EXPECT_TRUE(log.texts().empty());
    EXPECT_EQ(mind(me).distanciaObjectivo, 100.0f);
}

TEST_F(BehaviorTest, SnapshotLabelsTheActionTaken) {
    struct Row {
        int action;
        bool coop;
        float gain;
        const char* label;
    };
    // Gain matters only when the partner cooperated; a refusal gets the same label whatever the
    // gain. The last row must stay behind a "Trade_NCoop" row, because it expects that label to be
    // left over.
    const std::vector<Row> rows = {
        {0, false, 0, "Still"},
        {2, false, 0, "Move"},
        {12, false, 0, "Move"},
        {3, false, 0, "Wander"},
        {4, false, 0, "Attempt_Social_Start"},
        {5, false, 0, "Attempt_Social_Conhecido"},
        {6, false, 0, "Attempt_Social_Desconhecido"},
        {7, true, 2, "Attempt_Social_Coop_Win"},
        {7, true, 1, "Attempt_Social_Coop_Lose"},
        {7, false, 2, "Attempt_Social_NCoop"},
        {8, false, 0, "Trade_Begin"},
        {9, false, 0, "Trade_Conhecido"},
        {10, false, 0, "Trade_Desconhecido"},
        {11, true, 5, "Trade_Coop_Win"},
        {11, true, 0.5f, "Trade_Coop_Lose"},
        {11, false, 5, "Trade_NCoop"},
        {-1, false, 0, "Trade_NCoop"},  // unknown: the previous label stays
    };
    GajoCitizen* me = citizen({0, 0, 0}, kin());
    auto& b = mind(me);
    for (auto& r : rows) {
        b.actionPerformed = r.action;
        handler(me).Memoria.isCooperativeInteractionC = r.coop;
        handler(me).Memoria.ganhoTradingOrSocializing = r.gain;
        b.registaMemoria();
        EXPECT_EQ(b.snapshot.action, r.label) << r.action;
        EXPECT_EQ(b.snapshot.actionPerformed, r.action);
    }
    // The snapshot points at the citizen's own genome and holds no copy, so later gene changes
    // show through it.
    EXPECT_EQ(b.snapshot.blueprint, me->blueprint->dna);
    me->iEstado = GajoState::ZOMBIE;
    b.actionPerformed = 0;
    b.registaMemoria();
    // A living citizen gets "Still" for action 0, but a zombie gets "Move".
    EXPECT_EQ(b.snapshot.action, "Move");
    EXPECT_EQ(b.snapshot.iEstado, GajoState::ZOMBIE);

    handler(me).Memoria.numeroInteracoes = 4;
    b.cleanMemoria();
    EXPECT_EQ(b.snapshot.numeroInteracoes, 0);
    // Cleaning leaves action 1 and not 0, the value recorded just before.
    EXPECT_EQ(b.snapshot.actionPerformed, 1);
}

TEST_F(BehaviorTest, SensorAndDebugTexts) {
    GajoCitizen* me = citizen({0, 0, 0}, kin(), 10, 100);
    auto& b = mind(me);
    sense(me);
    // With no partner about, known and unknown are both false, so neither can be taken as the
    // opposite of the other.
    EXPECT_EQ(b.showSensors(),
              " FOME-True HEAT-False PERTO_PREY-False PREY_EXISTS-False PERTO_MATE-False "
              "MATE_EXISTS-False CONHECIDO-False DESCONHECIDO-False INTERACT-False "
              "NINTERACT-True EMERGENCY-False");
    handler(me).Memoria.setInteractionPartner(7, 1, TypeRelationship::TRADE);
    b.lastActionPerformed = 3;
    const std::string d = b.getDebugString();
    EXPECT_EQ(d, b.debugString);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(d.rfind("\nTime Step 0\nPersonality: ", 0), 0u);
    EXPECT_NE(d.find("Interactions w/:(7,1,1) \n"), std::string::npos);
    EXPECT_NE(d.find("sucessoAccaoAnterior: 0Last actions: 3\n"), std::string::npos);
    EXPECT_NE(d.find("Fome: True; Heat: False; bPertoPrey: False; bPertoMate: False\n"),
              std::string::npos);
}

}  // namespace
