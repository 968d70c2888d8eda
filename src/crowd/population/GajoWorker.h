#pragma once
#include <array>
#include <vector>

#include "crowd/minds/DNA.h"
#include "crowd/population/Gajo.h"
#include "platform/objects/GameObject.h"
#include "platform/base/Math.h"
#include "platform/objects/Object.h"
#include "platform/time/Routine.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {

class GajoCitizen;

// A producer citizens come to for food. Its genes 10-12 mark the resource it produces. The work
// cycle (base, production, delivery) comes with the population work; set-up, the resource genes,
// the first stock and serving a client are here because the minds use them.
class GajoWorker : public Gajo {
public:
    enum class estado : int { BASE = 0, PRODUCAO = 1, ENTREGA = 2, TRANSACIONA = 3 };
    enum class ProfessionType : int { One_State = 0, Two_States = 1 };
    enum class TipoResources : int { a = 0, b, c, d, e, f, g, h };

    bool isReady = false;
    estado state = estado::BASE;
    int indexLayer1 = 0;
    ProfessionType type = ProfessionType::One_State;
    wf::Ref<wf::GameObject> basePositionTr;
    float freedomBasePosition = 0.0f;
    wf::Ref<wf::GameObject> entregaPositionTr;
    float freedomEntregaPosition = 0.0f;
    bool isWalkingAgent = true;
    int classe_animacao = 0;
    float timeCycleProduction = 5.0f;
    float timeCycleTransaction = 5.0f;
    int idleAction = 0;
    TipoResources typeOfResourceProduced = TipoResources::a;
    wf::Ref<DNA> _dna;
    std::array<float, 3> _chemicals{0.0f, 0.0f, 0.0f};
    wf::Quat originalRotation{};
    wf::Vec3 originalPosition{};
    wf::Ref<GajoCitizen> _client;

    // The gene array; null before `init`.
    std::vector<int>* dna() const { return _dna ? _dna->dna.get() : nullptr; }
    std::array<float, 3>& chemicals() { return _chemicals; }
    BodyAnimator* animator() const { return anim.get(); }

    void init();
    void start() override;
    // Serves a citizen for one second, then lets it go.
    void startInteraction(GajoCitizen* gajo);
    void endInteraction();
    wf::Routine beginFountainOfResources();
    wf::Routine interactionAnimation();

    static void describe(wf::TypeBuilder<GajoWorker>& t);
};

}  // namespace Crowd
