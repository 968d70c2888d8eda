#pragma once
#include <array>
#include <memory>
#include <vector>

#include "crowd/minds/DNA.h"
#include "crowd/population/Gajo.h"
#include "crowd/population/Profession.h"
#include "platform/animation/AnimationClip.h"
#include "platform/base/Math.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"
#include "platform/time/Routine.h"

namespace Crowd {

class GajoCitizen;

// A producer citizens come to for food. Its genes 10-12 mark the resource it produces. It works
// at its base and, with two work states, walks to a delivery point and back.
class GajoWorker : public Gajo {
public:
    enum class estado : int { BASE = 0, PRODUCAO = 1, ENTREGA = 2, TRANSACIONA = 3 };
    using ProfessionType = Profession::ProfessionType;
    enum class TipoResources : int { a = 0, b, c, d, e, f, g, h };
    static constexpr const char* kWorkerController = "Hamletry/Animators/Mercadeiro";

    bool isReady = false;
    estado state = estado::BASE;
    int indexLayer1 = 0;
    ProfessionType type = ProfessionType::One_State;
    wf::Ref<wf::GameObject> basePositionTr;
    float freedomBasePosition = 0.0f;
    std::shared_ptr<wf::AnimationClip> animationProduction;
    wf::Ref<wf::GameObject> entregaPositionTr;
    float freedomEntregaPosition = 0.0f;
    std::shared_ptr<wf::AnimationClip> animationTransaction;
    bool isWalkingAgent = true;
    int classe_animacao = 0;
    float timeCycleProduction = 5.0f;
    float timeCycleTransaction = 5.0f;
    wf::Ref<wf::Animator> animator;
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

    void init();
    void start() override;
    void update() override;
    // Serves a citizen for one second, then lets it go.
    void startInteraction(GajoCitizen* gajo);
    void endInteraction();
    wf::Routine beginFountainOfResources();
    wf::Routine interactionAnimation();
    wf::Routine cycleProduction();
    wf::Routine cycleTransaction();

    static void describe(wf::TypeBuilder<GajoWorker>& t);

private:
    void walkTo(wf::GameObject* point, float freedom);
    void faceClient();
};

// Genes 10-12 spell resources a..g as a three-bit number; h sets none of them.
void setResourceGenes(std::vector<int>* genes, int resource);

}  // namespace Crowd
