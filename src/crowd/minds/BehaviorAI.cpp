/*
 * Runs one citizen's cycle of sensing, choosing, acting and learning, and leaves the result in a
 * snapshot. processBehavior drives it: the scan stores the closest partners and their distances in
 * members, the sensor pass turns them into flags, the chain picks a state, and performAction hands
 * that state to a helper. The helpers leave results in valueRet and distanciaObjectivo; the
 * appraisal that follows feeds the chain, then emotion and mood. The stages communicate through
 * these members, so their order matters. The constructor starts the scheduler routine, restart
 * replaces it, and die takes the parts down.
 */
#include "crowd/minds/BehaviorAI.h"

#include <algorithm>
#include <charconv>

#include "crowd/minds/Dispatcher.h"
#include "crowd/minds/Metabolism.h"
#include "crowd/population/CitizenFactory.h"
#include "crowd/population/Gajo.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/GajoWorker.h"
#include "crowd/population/Global.h"
#include "crowd/population/Navigation.h"
#include "crowd/population/NeighbourScan.h"
#include "crowd/population/WalkerAI.h"
#include "platform/base/Log.h"
#include "platform/base/NumberText.h"
#include "platform/objects/GameObject.h"

namespace Crowd {
namespace {

const std::vector<int>* genesOf(const GajoCitizen& g) {
    return g.blueprint ? g.blueprint->dna.get() : nullptr;
}

std::string num(float v) {
    return wf::shortestText(v);
}
std::string num(int v) {
    return std::to_string(v);
}
const char* flag(bool b) {
    return b ? "True" : "False";
}

}  // namespace

// The chain receives this object while psy and rewards are still null, so its constructor must not
// use them; Rewards is built once both the chain and psy exist. The owner becomes VIVO before the
// routine starts, because in other states processBehavior does no more than write a snapshot.
BehaviorAI::BehaviorAI(GajoCitizen& owner) : _owner(&owner) {
    actions = std::make_unique<Actions>(&owner);
    _interacaoHandler = std::make_unique<InteractionHandler>(owner);
    myMarkov = std::make_unique<MarkovGajo>(this);
    psy = std::make_unique<Psychology>();
    if (owner.blueprint) psy->personality = owner.blueprint->getPersonality();
    rewards = std::make_unique<Rewards>(*this);

    Dispatcher* d = owner.gameObject().addComponent<Dispatcher>();
    d->setOwner(&owner);
    dispatcher = d;
    owner.iEstado = GajoState::VIVO;
    owner.gameObject().setActive(true);
    dispatcherCoRoutine = owner.startRoutine(d->init());
}

BehaviorAI::~BehaviorAI() = default;

// Stops the old routine before starting a new one; otherwise two could drive the same citizen, and
// the first handle would be lost when dispatcherCoRoutine is overwritten. Only the list of
// partners is cleared here, so mood and the chain carry on.
void BehaviorAI::restart() {
    GajoCitizen* o = owner();
    if (!o) return;
    o->stopRoutine(dispatcherCoRoutine);
    if (InteractionHandler* h = Interacao()) h->Memoria.listOfInteractionPartners.clear();
    if (Dispatcher* d = dispatcher.get()) dispatcherCoRoutine = o->startRoutine(d->init());
}

InteractionHandler* BehaviorAI::handlerOf(GajoCitizen* g) {
    return g && g->behavior ? g->behavior->Interacao() : nullptr;
}

// Compares my genes 13 to 15 with their genes 10 to 12, place by place, and one equal pair is
// enough. With 1,0,1 against 0,1,1 only the third place agrees, which gives true. Equal zeros
// count too, and a null genome reads as zeros. Swapping the two sides compares different genes, so
// the answer can differ.
bool BehaviorAI::isTradingPartner(const GajoCitizen& me, const std::vector<int>* theirs) {
    const std::vector<int>* mine = genesOf(me);
    for (int i = 0; i < 3; ++i)
        if (DNA::geneAt(mine, 13 + i) == DNA::geneAt(theirs, 10 + i)) return true;
    return false;
}

// Both sides are read at the same genes, 13 to 15, so the answer is the same either way round.
// 1,0,1 against 1,1,1 agrees in two places and passes; against 0,1,1 it agrees in one and fails.
bool BehaviorAI::isMate(const GajoCitizen& me, const GajoCitizen& them) {
    const std::vector<int>* mine = genesOf(me);
    const std::vector<int>* theirs = genesOf(them);
    int same = 0;
    for (int i = 13; i <= 15; ++i) same += DNA::geneAt(mine, i) == DNA::geneAt(theirs, i) ? 1 : 0;
    return same >= 2;
}

void BehaviorAI::processBehavior() {
    GajoCitizen* o = owner();
    if (!o) return;
    if (o->iEstado == GajoState::VIVO) {
        Metabolism* m = o->metabolism.get();
        if (m) {
            // Metabolism runs first so that levelOfResources and the hunger and connectedness
            // flags describe this step rather than the last one.
            m->performMetabolicFunctions();
            levelOfResources = m->chemicals[0] + m->chemicals[1] + m->chemicals[2];
        }
        scanNeighbourhood();
        accessesSituation();
        actionPerformed = myMarkov->processMarkovChoice();
        performAction(actionPerformed);
        reward = rewards->calculatesAppraisal();
        rewards->determinesBonusReward(actionPerformed, reward);  // the bonus keeps it uncapped
        lastActionPerformed = actionPerformed;
        // A reward of 10 or more becomes 9, so the chain gets a value below 1: 12 is passed on as
        // 0.9, and 7 as 0.7.
        if (reward >= 10.0f) reward = 9.0f;
        myMarkov->updatesChain(reward / 10.0f);
        emotionalUpdate();
    }
    // Called in every state, not just VIVO. The gain is cleared only afterwards, because
    // writeSnapshot compares it with 1 to tell a win from a loss.
    registaMemoria();
    if (o->iEstado == GajoState::VIVO)
        if (InteractionHandler* h = Interacao()) h->Memoria.ganhoTradingOrSocializing = 0.0f;
}

void BehaviorAI::scanNeighbourhood() {
    GajoCitizen* o = owner();
    if (!o || o->iEstado != GajoState::VIVO) return;
    closestPrey.reset();
    closestMate.reset();
    closestProdutor.reset();
    // 999999 stands for nothing found. The first matching producer nearer than that is accepted,
    // and if there is none the value stays, so a missing producer loses later comparisons with any
    // nearer prey.
    distanceToClosestPrey = distanceToClosestMate = distanceToClosestProdutor = 999999.0f;
    o->bNumNeighbours = 0;
    o->bInteractingNeighbours = 0;
    const wf::Vec3 here = o->position();

    for (auto& ref : CitizenFactory::listaProdutores) {
        GajoWorker* w = ref.get();
        if (!w) continue;
        const float d = wf::Vec3::distance(here, w->gameObject().transform().position());
        // The distance test comes first, so genes are compared only for a worker nearer than the
        // best so far. With producers at 8, 5 and 6, where the one at 5 does not match, 8 is kept
        // first and 6 then replaces it; on equal distances the earlier one stays.
        if (d < distanceToClosestProdutor && w->dna() && isTradingPartner(*o, w->dna())) {
            closestProdutor = w;
            distanceToClosestProdutor = d;
        }
    }

    // Citizens and the crowding round the partners found, through the town's grids.
    const NeighbourScan seen = NeighbourScan::nearby(*o);
    closestPrey = seen.prey;
    distanceToClosestPrey = seen.preyDistance;
    closestMate = seen.mate;
    distanceToClosestMate = seen.mateDistance;
    o->bInteractingNeighbours = static_cast<std::uint8_t>(seen.interactingNeighbours);
    o->bNumNeighbours = static_cast<std::uint8_t>(seen.numNeighbours);
}

void BehaviorAI::accessesSituation() {
    GajoCitizen* o = owner();
    if (!o || o->iEstado != GajoState::VIVO) return;
    // Every sensor flag but bEmergency starts from false, so none of these survives from the
    // previous step.
    bFome = bHeat = bPertoProdutor = bProdutorExists = bPertoPrey = bPreyExists = bPertoMate =
        bMateExists = bConhecido = bDesconhecido = bInteract = bNInteract = false;
    const Metabolism* m = o->metabolism.get();
    if (m) {
        bFome = m->energy < m->gajoFomeEnergyThereshold;
        bHeat = m->connectedness < m->connectednessLevelForSuccessThreshold;
    }
    InteractionHandler* h = Interacao();
    const float near = h ? h->interactingDistance_max : 0.0f;
    if (Global::hasProdutores && closestProdutor) {
        bProdutorExists = true;
        if (distanceToClosestProdutor < near) bPertoProdutor = bConhecido = bNInteract = true;
    }
    // A near partner is known or new by the memory; a near mate overrides a near trading partner.
    auto partner = [&](GajoCitizen* g, float d, float reach, bool& exists, bool& perto) {
        if (!g) return;
        // Existence is noted at any distance, but the known and new flags change only within
        // reach. A near stranger therefore also clears the bConhecido that a near producer set
        // above, while bNInteract stays.
        exists = true;
        if (d >= reach) return;
        perto = true;
        bConhecido = h && h->Memoria.knows(g->id);
        bDesconhecido = !bConhecido;
    };
    partner(closestPrey.get(), distanceToClosestPrey, near, bPreyExists, bPertoPrey);
    partner(closestMate.get(), distanceToClosestMate, o->reproductiveDistance, bMateExists,
            bPertoMate);
    using namespace Behaviour;
    // In processBehavior this runs before the chain chooses, so currentState is the one the step
    // began with. A near producer may have set bNInteract already, so in an interact state both
    // flags can be true.
    const int s = myMarkov->currentState;
    if (s == INTERACT_MATE_CONHECIDO || s == INTERACT_MATE_DESCONHECIDO ||
        s == INTERACT_PREY_CONHECIDO || s == INTERACT_PREY_DESCONHECIDO)
        bInteract = true;
    else
        bNInteract = true;
}

void BehaviorAI::play(MyState r) {
    actions->myanimations->set(r);
    actions->myanimations->anima();
}

void BehaviorAI::logError(const std::string& text) const {
    GajoCitizen* o = owner();
    wf::Log::error(text + (o ? gajoStateName(o->iEstado) : std::string()));
}

void BehaviorAI::report(const std::string& text) {
    logError(text);
    seEstaEmInteracaoFinalizaPoruqeEstaLonge();
}

// Id -1 with VOID marks that there is no partner. The handler is not checked here or in release,
// since performAction returns before calling any helper when it is missing.
void BehaviorAI::forgetPartner() {
    Interacao()->Memoria.setInteractionPartner(-1, -1.0f, TypeRelationship::VOID);
}

void BehaviorAI::release() {
    InteractionHandler* h = Interacao();
    h->isInteracting = false;
    h->Memoria.totalCooperativeActionComEsteGajo = 0;
    h->Memoria.totalInteracoesComEsteGajo = 0;
}

// Strictly nearer, so at equal distance trading wins. True also means closestProdutor is set, and
// walkToPartner and trade rely on that to use it without another check.
bool BehaviorAI::eatsRatherThanTrades() const {
    return Global::hasProdutores && closestProdutor &&
           distanceToClosestProdutor < distanceToClosestPrey;
}

// The first step with a partner sets the count to 0, the second makes it 1, the third 2, and from
// then on the state becomes WANDER until a different partner comes up. Mates and prey share one id
// and one counter, so alternating between two partners starts the count afresh each time. Steps in
// other states leave it alone.
int BehaviorAI::stateAfterRepeats(int state) {
    // Courting or trading with the same partner again and again turns into wandering, for
    // this action only.
    auto repeated = [&](const GajoCitizen& partner) {
        if (partner.id != previousPartnerID) {
            previousPartnerID = partner.id;
            qtInteractionsWithThisPartner = 0;
        } else if (++qtInteractionsWithThisPartner >= 2) {
            state = Behaviour::WANDER;
        }
    };
    if (state == Behaviour::MATE && closestMate) repeated(*closestMate);
    if ((state == Behaviour::INTERACT_PREY_DESCONHECIDO || state == Behaviour::ATACA) &&
        closestPrey)
        repeated(*closestPrey);
    return state;
}

void BehaviorAI::performAction(int state) {
    GajoCitizen* o = owner();
    if (!o || !Interacao() || !actions) return;
    actions->myanimations->set(MyState::REPOUSO);
    // Only the local state is swapped for WANDER. actionPerformed keeps the chain's choice, so the
    // bonus and the snapshot label still refer to the state that was chosen.
    state = stateAfterRepeats(state);
    if (o->iEstado != GajoState::VIVO) return;
    valueRet = 0.0f;

    using namespace Behaviour;
    switch (state) {
        case REPOUSO:
            rest();
            break;
        case MOVE_MATE:
        case MOVE_PREY:
            walkToPartner(state);
            break;
        case QUER_MATE:
        case INTERACT_MATE_CONHECIDO:
        case INTERACT_MATE_DESCONHECIDO:
        case MATE:
            socialise(state);
            break;
        case QUER_ATACAR:
        case INTERACT_PREY_CONHECIDO:
        case INTERACT_PREY_DESCONHECIDO:
        case ATACA:
            trade(state);
            break;
        default:  // WANDER, EMERGENCY, and any state the template does not know
            wander();
            break;
    }
}

void BehaviorAI::rest() {
    InteractionHandler* h = Interacao();
    MemoryOfRelationships& mem = h->Memoria;
    // Must come before the partner and isInteracting are cleared, since the check needs both to
    // decide whether to stop a distant interaction.
    seEstaEmInteracaoFinalizaPoruqeEstaLonge();
    play(MyState::REPOUSO);
    distanciaObjectivo = 100.0f;
    h->setInteractingPartner(nullptr);
    h->isInteracting = false;
    mem.isCooperativeInteractionC = false;
    mem.typeOfInteraction = TypeRelationship::VOID;
    mem.totalCooperativeActionComEsteGajo = 0;
    mem.totalInteracoesComEsteGajo = 0;
}

void BehaviorAI::walkToPartner(int state) {
    GajoCitizen* o = owner();
    seEstaEmInteracaoFinalizaPoruqeEstaLonge();
    if (state == Behaviour::MOVE_MATE) {
        if (GajoCitizen* mate = closestMate.get())
            actions->move(mate);
        else
            wf::Log::error("Move MATE mas sem closestMate " + gajoStateName(o->iEstado) +
                           "please increase the size of the population?");
        forgetPartner();
        distanciaObjectivo = distanceToClosestMate;
    } else {
        // Food and trade share this state: with a matching producer at 4 and prey at 9 the citizen
        // walks to the producer, and the goal distance becomes 4.
        if (eatsRatherThanTrades()) {
            actions->makeMovement(closestProdutor->gameObject().transform().position());
            distanciaObjectivo = distanceToClosestProdutor;
        } else {
            if (GajoCitizen* prey = closestPrey.get())
                actions->move(prey);
            else
                logError("MovePrey mas sem closestMate ");
            distanciaObjectivo = distanceToClosestPrey;
        }
        forgetPartner();
    }
    release();
}

void BehaviorAI::socialise(int state) {
    InteractionHandler* h = Interacao();
    MemoryOfRelationships& mem = h->Memoria;
    GajoCitizen* mate = closestMate.get();
    switch (state) {
        case Behaviour::QUER_MATE:
            distanciaObjectivo = distanceToClosestMate;
            h->isInteracting = false;
            if (!mate) report("~FOUND MATE mas sem closestMate ");
            break;
        case Behaviour::INTERACT_MATE_CONHECIDO:
        case Behaviour::INTERACT_MATE_DESCONHECIDO: {
            const bool known = state == Behaviour::INTERACT_MATE_CONHECIDO;
            if (!mate) {
                report(known ? "CONHECIDO mas sem closestMate "
                             : "DESCONHECIDO mas sem closestMate ");
                break;
            }
            h->setInteractingPartner(mate);
            // Both interact states pass false and drop the returned value; only MATE passes true
            // and keeps it in valueRet.
            actions->attemptMate(mate, false);
            mem.setInteractionPartner(mate->id, valueRet, TypeRelationship::SOCIAL);
            play(known ? MyState::CONHECIDO : MyState::DESCONHECIDO);
            distanciaObjectivo = 0.0f;
            h->isInteracting = true;
            break;
        }
        default:  // MATE
            if (!mate) break;
            mem.setInteractionPartner(mate->id, valueRet, TypeRelationship::SOCIAL);
            valueRet = actions->attemptMate(mate, true);
            play(MyState::ATTEMPTMATE);
            distanciaObjectivo = 0.0f;
            h->isInteracting = true;
            break;
    }
}

void BehaviorAI::trade(int state) {
    InteractionHandler* h = Interacao();
    MemoryOfRelationships& mem = h->Memoria;
    GajoCitizen* prey = closestPrey.get();
    switch (state) {
        case Behaviour::QUER_ATACAR:
            // Takes whichever goal is nearer: prey at 12 and a producer at 7 give 7. When the scan
            // found no matching producer its distance is still 999999, so the prey's smaller
            // distance is used.
            distanciaObjectivo = Global::hasProdutores
                                     ? std::min(distanceToClosestPrey, distanceToClosestProdutor)
                                     : distanceToClosestPrey;
            h->isInteracting = false;
            break;
        case Behaviour::INTERACT_PREY_CONHECIDO:
        case Behaviour::INTERACT_PREY_DESCONHECIDO: {
            const bool known = state == Behaviour::INTERACT_PREY_CONHECIDO;
            if (!prey) {
                report(known ? "Conhecido Prey Prey mas sem closestPrey"
                             : "DesConhecido Prey mas sem closestPrey");
                break;
            }
            h->setInteractingPartner(prey);
            actions->negoceia(prey, false);
            if (known) mem.setInteractionPartner(prey->id, valueRet, TypeRelationship::TRADE);
            play(known ? MyState::PREYCONHECIDA : MyState::PREYDESCONHECIDA);
            distanciaObjectivo = 0.0f;
            h->isInteracting = true;
            break;
        }
        default: {  // ATACA: trade with the partner, or eat from a nearer producer
            // A prey that is present is recorded as partner even when the citizen then eats
            // instead. Without prey, the rest pose and the goal of 100 stand only if there is no
            // producer to eat from either; otherwise the code below replaces them with the eating
            // animation and 0.
            if (prey) {
                h->setInteractingPartner(prey);
                mem.setInteractionPartner(prey->id, valueRet, TypeRelationship::TRADE);
            } else {
                play(MyState::REPOUSO);
                distanciaObjectivo = 100.0f;
            }
            const bool eat = eatsRatherThanTrades();
            if (!eat && !prey) break;  // nobody to trade with and nothing to eat
            if (eat) {
                actions->myanimations->set(MyState::ATACAPRODUTOR);
                valueRet = actions->ataca(closestProdutor.get());
            } else {
                valueRet = actions->ataca(prey);
                actions->myanimations->set(MyState::ATACA);
            }
            actions->myanimations->anima();
            distanciaObjectivo = 0.0f;
            h->isInteracting = true;
            break;
        }
    }
}

void BehaviorAI::wander() {
    GajoCitizen* o = owner();
    InteractionHandler* h = Interacao();
    WalkerAI* walker = o->walker.get();
    if (walker) walker->setTarget(walker->preferedPosition);
    h->isInteracting = false;
    // Within 0.01 of the preferred position the citizen counts as arrived and the rest pose is
    // played, though the calls below still run.
    if (walker && wf::Vec3::distance(o->position(), walker->target()) < 0.01f) {
        play(MyState::REPOUSO);
        distanciaObjectivo = 100.0f;
    }
    seEstaEmInteracaoFinalizaPoruqeEstaLonge();
    actions->wander();
    valueRet = -0.01f;
    if (walker) actions->makeMovement(walker->target());
    forgetPartner();
    distanciaObjectivo = 100.0f;
    release();
}

void BehaviorAI::emotionalUpdate() {
    GajoCitizen* o = owner();
    if (!o || o->iEstado != GajoState::VIVO) return;
    const float m = rewards->_mot, u = rewards->_urg;
    // Emotion mixes the fresh appraisal with the old mood, and mood then moves 5% of the way
    // towards it. With _mot 0.8 and mood.x 0.4, x is 0.44 + 0.18 = 0.62 and mood.x becomes 0.38 +
    // 0.031 = 0.411. As z is 0, mood.z shrinks by 5% a step.
    x = std::clamp(0.55f * m + 0.45f * psy->mood.x, 0.0f, 1.0f);
    y = std::clamp(0.55f * u + 0.45f * psy->mood.y, 0.0f, 1.0f);
    z = 0.0f;
    psy->emotion = {x, y, z};
    psy->mood = psy->mood * 0.95f + psy->emotion * 0.05f;
    time += 1;
}

void BehaviorAI::seEstaEmInteracaoFinalizaPoruqeEstaLonge() {
    GajoCitizen* o = owner();
    InteractionHandler* h = Interacao();
    if (!o || !h || !h->isInteracting) return;
    GajoCitizen* p = h->interactingPartner();
    if (!p) return;  // eating at a producer
    // At exactly interactingDistance_max the interaction goes on, although accessesSituation no
    // longer calls a trading partner at that distance near.
    if (wf::Vec3::distance(o->position(), p->position()) > h->interactingDistance_max) h->stop();
}

void BehaviorAI::writeSnapshot(bool neutral) {
    GajoCitizen* o = owner();
    InteractionHandler* h = Interacao();
    // After die the handler and psy are gone, so the snapshot keeps what was last written.
    if (!o || !h || !psy) return;
    const MemoryOfRelationships& mem = h->Memoria;
    Snapshot& s = snapshot;
    s.iEstado = o->iEstado;
    s.position = o->position();
    s.mood = psy->mood;
    s.duracaoMediaInteracoes = mem.duracaoMediaInteracoes;
    if (neutral || o->iEstado != GajoState::VIVO) {
        s.action = "Move";
    } else {
        // Picks one of three labels: without cooperation it is the last one whatever the gain;
        // with it, a gain of 1.5 is a win, while exactly 1 is a loss.
        auto coop = [&](const char* win, const char* lose, const char* ncoop) {
            if (!mem.isCooperativeInteractionC) return ncoop;
            return mem.ganhoTradingOrSocializing > 1.0f ? win : lose;
        };
        using namespace Behaviour;
        switch (actionPerformed) {
            case REPOUSO:
                s.action = "Still";
                break;
            case MOVE_MATE:
            case MOVE_PREY:
            case EMERGENCY:
                s.action = "Move";
                break;
            case WANDER:
                s.action = "Wander";
                break;
            case QUER_MATE:
                s.action = "Attempt_Social_Start";
                break;
            case INTERACT_MATE_CONHECIDO:
                s.action = "Attempt_Social_Conhecido";
                break;
            case INTERACT_MATE_DESCONHECIDO:
                s.action = "Attempt_Social_Desconhecido";
                break;
            case MATE:
                s.action = coop("Attempt_Social_Coop_Win", "Attempt_Social_Coop_Lose",
                                "Attempt_Social_NCoop");
                break;
            case QUER_ATACAR:
                s.action = "Trade_Begin";
                break;
            case INTERACT_PREY_CONHECIDO:
                s.action = "Trade_Conhecido";
                break;
            case INTERACT_PREY_DESCONHECIDO:
                s.action = "Trade_Desconhecido";
                break;
            case ATACA:
                s.action = coop("Trade_Coop_Win", "Trade_Coop_Lose", "Trade_NCoop");
                break;
            default:
                break;  // keeps the previous label
        }
    }
    s.emotion = psy->emotion;
    s.personality = psy->personality;
    if (const Metabolism* m = o->metabolism.get()) {
        s.energy = m->energy;
        s.connectedness = m->connectedness;
        s.chemicals = {m->chemicals[0], m->chemicals[1], m->chemicals[2]};
    }
    // Shares the citizen's genome instead of copying it, so a later change in place shows in the
    // snapshot as well.
    s.blueprint = o->blueprint ? o->blueprint->dna : nullptr;
    s.numeroInteracoes = neutral ? 0 : mem.numeroInteracoes;
    s.totalCooperativeInteractionsW = neutral ? 0 : mem.totalCooperativeInteractionsW;
    s.totalInteractionsN = neutral ? 0 : mem.totalInteractionsN;
    s.typeOfInteraction = neutral ? TypeRelationship::VOID : mem.typeOfInteraction;
    s.energyTolerance =
        o->blueprint ? static_cast<float>(o->blueprint->getEnergyTolerance()) : 0.0f;
    s.actionPerformed = neutral ? 1 : actionPerformed;
}

void BehaviorAI::registaMemoria() {
    writeSnapshot(false);
}

void BehaviorAI::cleanMemoria() {
    writeSnapshot(true);
}

// The handler, psy, chain and rewards are each told to die before they are freed, and the
// dispatcher loses its owner before it is disabled. The actions object stays allocated. Afterwards
// myMarkov and rewards are null and processBehavior uses them unchecked, so the owner must not be
// VIVO if a further step runs.
void BehaviorAI::die() {
    closestMate.reset();
    closestPrey.reset();
    if (_interacaoHandler) _interacaoHandler->die();
    _interacaoHandler.reset();
    if (psy) psy->die();
    psy.reset();
    if (myMarkov) myMarkov->die();
    myMarkov.reset();
    if (rewards) rewards->die();
    rewards.reset();
    if (Dispatcher* d = dispatcher.get()) {
        d->setOwner(nullptr);
        d->disable();
    }
    dispatcher.reset();
    if (actions) actions->die();
}

std::string BehaviorAI::showSensors() const {
    return std::string(" FOME-") + flag(bFome) + " HEAT-" + flag(bHeat) + " PERTO_PREY-" +
           flag(bPertoPrey) + " PREY_EXISTS-" + flag(bPreyExists) + " PERTO_MATE-" +
           flag(bPertoMate) + " MATE_EXISTS-" + flag(bMateExists) + " CONHECIDO-" +
           flag(bConhecido) + " DESCONHECIDO-" + flag(bDesconhecido) + " INTERACT-" +
           flag(bInteract) + " NINTERACT-" + flag(bNInteract) + " EMERGENCY-" + flag(bEmergency);
}

// Zeros stand in for psy and rewards once they are gone, and the partner list is then left empty,
// so this can still be called after die. The text is also kept in debugString.
std::string BehaviorAI::getDebugString() {
    auto v3 = [](wf::Vec3 v) { return num(v.x) + " " + num(v.y) + " " + num(v.z); };
    const wf::Vec3 pers = psy ? psy->personality : wf::Vec3{};
    const wf::Vec3 mood = psy ? psy->mood : wf::Vec3{};
    const wf::Vec3 emo = psy ? psy->emotion : wf::Vec3{};
    std::string s;
    s += "\n";
    s += "Time Step " + num(currentTimeT);
    s += "\n";
    s += "Personality: " + v3(pers);
    s += "\n-PERSONALITY------------------------------------------------------";
    s += "\nMood: " + v3(mood);
    s += "\n";
    s += "Emotion: " + v3(emo);
    s += "\n";
    s += "\n-HISTORICAL---------------------------------------------------------\n";
    s += "Interactions w/:";
    if (InteractionHandler* h = Interacao())
        for (auto& r : h->Memoria.listOfInteractionPartners)
            for (const std::string& part :
                 {std::string("("), num(r.id), std::string(","), num(r.qtInteractions),
                  std::string(","), num(r.qtCooperations), std::string(") ")})
                s += part;
    s += "\n";
    s += "\n-LAST------------------------------------------------------------------\n";
    s += "Last action Performed: " + num(lastActionPerformed);
    s += "\n";
    s += "RTot: " + num(rewards ? rewards->rTotal : 0.0f);
    s += "\n";
    s += "Mot: " + num(rewards ? rewards->_mot : 0.0f);
    s += "\n";
    s += "Urg: " + num(rewards ? rewards->_urg : 0.0f);
    s += "\n";
    s += "Dom: " + num(rewards ? rewards->_dom : 0.0f);
    s += "\n";
    s += "sucessoAccaoAnterior: " + num(sucessoAccaoAnterior) +
         "Last actions: " + num(lastActionPerformed);
    s += "\n";
    s += std::string("Fome: ") + flag(bFome) + "; Heat: " + flag(bHeat) +
         "; bPertoPrey: " + flag(bPertoPrey) + "; bPertoMate: " + flag(bPertoMate);
    s += "\n";
    debugString = s;
    return debugString;
}

}  // namespace Crowd
