#pragma once
#include <memory>

#include "crowd/minds/InteractionAnimations.h"
#include "platform/base/Math.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"

namespace Crowd {

class GajoCitizen;
class GajoWorker;

// What a citizen can do once its mind has chosen a state: walk, wander, trade, eat from a
// producer, attempt to mate and reproduce. Each action spends energy and sets the pause before
// the next behaviour step.
class Actions {
public:
    enum class TypeOfActionBeingPerformed : int {
        NEPIA = 0,
        MOVE = 1,
        WANDER = 2,
        ATACA = 3,
        ATACA_COOPERA = 4,
        ATACA_COOPERA_WIN = 5,
        ATACA_COOPERA_LOSE = 6,
        ATACA_NAOCOOPERA = 7,
        ATTEMPT_MATE = 8,
        ATTEMPT_MATE_COOPERA = 9,
        ATTEMPT_MATE_NAOCOOPERA = 10,
        REPRODUZ = 11,
        COME_GAJO = 12,
        COME_PRODUTOR = 13,
    };

    // One possible exchange: the chemical the agent offers and how much it can spare, the
    // chemical the partner offers and how much the partner can spare.
    struct PotencialNegocio {
        float index_I = 0.0f;
        float quantidade_I = 0.0f;
        float index_J = 0.0f;
        float quantidade_J = 0.0f;
    };

    explicit Actions(GajoCitizen* owner);
    ~Actions();

    wf::Ref<GajoCitizen> _owner;
    std::unique_ptr<InteractionAnimations> myanimations;

    float move(wf::Vec3 point);
    float move(GajoCitizen* citizen);
    float makeMovement(wf::Vec3 p);
    float wander();
    float ataca(GajoCitizen* prey);
    float negoceia(GajoCitizen* prey, bool isTradingForReal);
    float ataca(GajoWorker* produtor);
    float comeProdutor(GajoWorker* produtor);
    float attemptMate(GajoCitizen* closestMate, bool isSocializingForReal);
    float reproduz();
    static float moveToMate(GajoCitizen* owner, wf::GameObject* obj);
    void die();

    // Records what `g` is doing, mirrored to the tracked agent's setting.
    static void record(GajoCitizen* g, TypeOfActionBeingPerformed what);
};

}  // namespace Crowd
