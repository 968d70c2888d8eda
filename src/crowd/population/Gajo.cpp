#include "crowd/population/Gajo.h"

#include <algorithm>

#include "crowd/population/WalkerAI.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflection/Resources.h"

namespace Crowd {
namespace {
// The bodies in creation order. A body that goes leaves a gap, closed before the list is next
// read or once the gaps are half of it, so that a whole town going costs what it has.
struct Registry {
    std::vector<Gajo*> list;
    std::size_t gaps = 0;
};
Registry& registry() {
    static Registry r;
    return r;
}
std::uint64_t changes = 0;
}  // namespace

Gajo::Gajo() {
    Registry& r = registry();
    registryIndex_ = r.list.size();
    r.list.push_back(this);
    ++changes;
}

Gajo::~Gajo() {
    Registry& r = registry();
    r.list[registryIndex_] = nullptr;
    ++r.gaps;
    ++changes;
    if (r.gaps * 2 > r.list.size()) all();
}

const std::vector<Gajo*>& Gajo::all() {
    Registry& r = registry();
    if (r.gaps > 0) {
        std::size_t out = 0;
        for (Gajo* g : r.list)
            if (g) {
                g->registryIndex_ = out;
                r.list[out++] = g;
            }
        r.list.resize(out);
        r.gaps = 0;
    }
    return r.list;
}

std::uint64_t Gajo::registryChanges() {
    return changes;
}

// Call it once per body: the capsule and the walker are added unconditionally, while the agent,
// rigid body and animator are reused when the template already has them.
void Gajo::initializeGajo() {
    GetOrAddComponent<wf::NavMeshAgent>(*this);

    auto* body = GetOrAddComponent<wf::Rigidbody>(*this);
    body->setDrag(0);
    body->setMass(1);
    body->setAngularDrag(0.05f);
    body->setUseGravity(true);
    body->setCollisionDetection(wf::CollisionDetection::Continuous);
    body->setKinematic(true);
    body->setConstraints(wf::RigidbodyConstraints::FreezeRotationY);

    auto* capsule = gameObject().addComponent<wf::CapsuleCollider>();
    capsule->setCenter({0, 0.65f, 0});
    capsule->setRadius(0.2f);
    capsule->setHeight(1.4f);

    auto* w = gameObject().addComponent<WalkerAI>();
    walker = w;

    auto* a = GetOrAddComponent<wf::Animator>(*this);
    // If the controller cannot be loaded, the animator keeps whatever it already had.
    if (auto controller = gameObject().scene().engine().resources().load<wf::AnimatorController>(
            kLocomotionController))
        a->setController(controller);
    a->setApplyRootMotion(true);
    anim = a;
    // The walker takes the animator; it must exist first.
    w->myawake();

    gameObject().setLayer(kLayerGajos);
}

}  // namespace Crowd
