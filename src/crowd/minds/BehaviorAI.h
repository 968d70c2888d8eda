#pragma once
#include <memory>
#include <string>

#include "crowd/minds/Actions.h"
#include "crowd/minds/DNA.h"
#include "crowd/minds/InteractionHandler.h"
#include "crowd/minds/MarkovGajo.h"
#include "crowd/minds/MemoryOfRelationships.h"
#include "crowd/minds/Psychology.h"
#include "crowd/minds/Rewards.h"
#include "crowd/population/GajoState.h"
#include "platform/base/Math.h"
#include "platform/objects/Object.h"
#include "platform/time/Routine.h"

namespace Crowd {

class Dispatcher;
class GajoCitizen;
class GajoWorker;

// The mind of one citizen. A behaviour step senses the neighbourhood, sets the sensor flags,
// lets the chain pick the next state, performs that state's action, appraises the outcome,
// reinforces the chain, updates emotion and mood, and records a snapshot for inspection.
class BehaviorAI {
public:
    // The agent after its last step; nothing in the game reads it, it is there to look at.
    struct Snapshot {
        wf::Vec3 position{};
        GajoState iEstado = GajoState::INITIALIZE;
        wf::Vec3 mood{};
        float duracaoMediaInteracoes = 0.0f;
        std::string action;
        wf::Vec3 emotion{};
        wf::Vec3 personality{};
        float energy = 0.0f;
        float connectedness = 0.0f;
        wf::Vec3 chemicals{};
        Genome blueprint;
        int numeroInteracoes = 0;
        int totalCooperativeInteractionsW = 0;
        int totalInteractionsN = 0;
        TypeRelationship typeOfInteraction = TypeRelationship::VOID;
        float energyTolerance = 0.0f;
        int actionPerformed = 0;
        char16_t sucessoInteracao = 0;
    };

    // Builds the mind (the template must exist) and starts the owner's step scheduler.
    explicit BehaviorAI(GajoCitizen& owner);
    ~BehaviorAI();
    BehaviorAI(const BehaviorAI&) = delete;
    BehaviorAI& operator=(const BehaviorAI&) = delete;

    wf::Ref<GajoCitizen> _owner;
    int currentTimeT = 0;
    int lastActionPerformed = 255;
    std::unique_ptr<Psychology> psy;
    std::unique_ptr<MarkovGajo> myMarkov;
    std::unique_ptr<Rewards> rewards;
    std::unique_ptr<Actions> actions;
    float dispatcherSpeed = 0.09f;
    wf::Ref<Dispatcher> dispatcher;
    wf::RoutineHandle dispatcherCoRoutine;
    std::unique_ptr<InteractionHandler> _interacaoHandler;
    std::string debugString;
    bool bFome = false, bHeat = false, bPertoProdutor = false, bProdutorExists = false,
         bPertoPrey = false, bPreyExists = false, bPertoMate = false, bMateExists = false,
         bConhecido = false, bDesconhecido = false, bInteract = false, bNInteract = false,
         bEmergency = false;
    wf::Ref<GajoCitizen> closestPrey;
    wf::Ref<GajoCitizen> closestMate;
    wf::Ref<GajoWorker> closestProdutor;
    float distanceToClosestPrey = 999999.0f;
    float distanceToClosestMate = 999999.0f;
    float distanceToClosestProdutor = 999999.0f;
    float distanciaObjectivo = 0.0f;
    float levelOfResources = 0.0f;
    float sucessoAccaoAnterior = 0.0f;
    float exuberance = 0.0f;
    float relaxation = 0.0f;
    Snapshot snapshot;
    float reward = 0.0f;
    int actionPerformed = -1;
    float valueRet = 0.0f;
    int previousPartnerID = -1;
    int qtInteractionsWithThisPartner = 0;
    wf::Vec3 v3Aux{};
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int time = 0;

    GajoCitizen* owner() const { return _owner.get(); }
    InteractionHandler* Interacao() const { return _interacaoHandler.get(); }

    // Restarts the scheduler and forgets every partner (rebirth).
    void restart();
    void processBehavior();
    void scanNeighbourhood();
    void accessesSituation();
    void performAction(int state);
    void emotionalUpdate();
    void registaMemoria();
    void cleanMemoria();
    void seEstaEmInteracaoFinalizaPoruqeEstaLonge();
    void die();
    std::string showSensors() const;
    std::string getDebugString();
    void setDistanciaObjectivo(float d) { distanciaObjectivo = d; }
    float getDistanciaObjectivo() const { return distanciaObjectivo; }

    // The two compatibility tests of the scan: a trading partner (or food source) offers a
    // chemical we seek; a mate seeks what we seek on at least two of three genes.
    static bool isTradingPartner(const GajoCitizen& me, const std::vector<int>* theirs);
    static bool isMate(const GajoCitizen& me, const GajoCitizen& them);
    // A citizen's interaction handler; null for none, or once its mind has died.
    static InteractionHandler* handlerOf(GajoCitizen* g);

private:
    // The action of each group of states; performAction picks one.
    void rest();
    void walkToPartner(int state);
    void socialise(int state);
    void trade(int state);
    void wander();
    // The state to perform once a partner chosen again and again has turned it into wandering.
    int stateAfterRepeats(int state);
    // Trading would mean walking to, or eating from, a producer nearer than any trading partner.
    bool eatsRatherThanTrades() const;

    void play(MyState r);
    void logError(const std::string& text) const;
    void report(const std::string& text);
    void forgetPartner();
    void release();
    void writeSnapshot(bool neutral);
};

}  // namespace Crowd
