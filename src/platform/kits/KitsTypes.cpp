/*
 * Puts both follow cameras and the arcade car into the global type registry by name, after the
 * physics types, since the car works on a rigid body and colliders.
 */
#include "platform/kits/KitsTypes.h"

#include "platform/kits/ArcadeCar.h"
#include "platform/kits/CarFollowCamera.h"
#include "platform/kits/FollowCamera.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

void registerKitsTypes() {
    registerPhysicsTypes();
    TypeRegistry& r = TypeRegistry::global();
    r.add<FollowCamera>("FollowCamera");
    r.add<CarFollowCamera>("CarFollowCamera");
    r.add<ArcadeCar>("ArcadeCar");
}

}  // namespace wf
