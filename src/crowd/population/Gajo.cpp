/*
 * Keeps a registry of the live agent bodies and fits a body with its components. The constructor
 * and destructor maintain the list and a change counter, so code that caches something derived
 * from all() can compare registryChanges() to see whether it is stale.
 */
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
// A function-local static is built on first use, so a body constructed early still finds a list to
// join.
std::vector<Gajo*>& registry() {
    static std::vector<Gajo*> list;
    return list;
}
std::uint64_t changes = 0;
}  // namespace

Gajo::Gajo() {
    registry().push_back(this);
    ++changes;
}

Gajo::~Gajo() {
    auto& r = registry();
    // Erasing this way keeps the remaining bodies in creation order, which all() promises;
    // swapping with the last entry would not.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    ++changes;
}

const std::vector<Gajo*>& Gajo::all() {
    return registry();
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
