#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "crowd/minds/Actions.h"
#include "crowd/minds/DNA.h"
#include "crowd/population/Gajo.h"
#include "crowd/population/GajoState.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

namespace Crowd {

class BehaviorAI;
class GajoWorker;
class Metabolism;

class LookAt;

// A full agent: genome, metabolism and mind, and its life cycle: alive, a zombie walking to its
// cemetery once its energy runs out, and reborn there with a genome voted by its partners.
class GajoCitizen : public Gajo {
public:
    GajoCitizen();
    ~GajoCitizen() override;

    int id = 0;
    GajoState iEstado = GajoState::INITIALIZE;
    wf::Ref<DNA> blueprint;
    wf::Ref<Metabolism> metabolism;
    std::unique_ptr<BehaviorAI> behavior;
    wf::Ref<LookAt> orientation;
    float proxemia = 5.25f;
    std::uint8_t bNumNeighbours = 0;
    float hitDistance = 3.1f;
    float reproductiveDistance = 3.1f;
    std::uint8_t bInteractingNeighbours = 0;
    float joyfullness = 0.0f;
    float priceBreathing = 0.1f;
    float priceJoy = 1.0f;
    float priceCollision = 1.0f;
    float priceRotation = 0.001f;
    float priceSearchForFood = 0.01f;
    float priceMovement = 0.01f;
    float priceAttack = 5.0f;
    float priceOutOfBounds = 1.0f;
    float pricePlay = 1.0f;
    float priceMate = 0.5f;
    float priceReproduz = 11.0f;
    float priceMoveAway = 0.01f;
    float priceWander = 0.01f;
    float priceAttemptToMate = 2.5f;
    float priceFomeGajo = 0.001f;
    float priceFomeCarc = 0.001f;
    float priceComeGajo = 0.001f;
    float priceRoda = 0.001f;
    Actions::TypeOfActionBeingPerformed whatAmIDoing = Actions::TypeOfActionBeingPerformed::NEPIA;
    int indexLayer = 0;
    float deathRadius = 250.0f;
    std::vector<int> emptyDNA;

    // Sets the citizen up with a fresh genome (null parent) or one inherited from `dnaMyParent`.
    void init(int regNum, Genome dnaMyParent);
    void myawake();
    int getId() const { return id; }
    void startInteraction(GajoCitizen* g, float duracao);
    void startInteraction(GajoWorker* m, float duracao);
    // Ends the current interaction, only while alive.
    void stopInteraction();
    void turnToZombie();
    void die_e_renasce();
    // Replaces this citizen with a successor of its genes and takes it out of the town.
    void remove();

    void update() override;

    wf::Vec3 position() const;

    static void describe(wf::TypeBuilder<GajoCitizen>& t);
};

}  // namespace Crowd
