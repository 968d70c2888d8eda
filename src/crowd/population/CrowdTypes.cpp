#include "crowd/population/CrowdTypes.h"

#include "crowd/minds/DNA.h"
#include "crowd/minds/Dispatcher.h"
#include "crowd/minds/Metabolism.h"
#include "crowd/population/CitizenFactory.h"
#include "crowd/population/Gait.h"
#include "crowd/population/Gajo.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/GajoWorker.h"
#include "crowd/population/Global.h"
#include "crowd/population/Navigation.h"
#include "crowd/population/WalkerAI.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {

void registerCrowdTypes() {
    auto& r = wf::TypeRegistry::global();
    r.add<DNA>("DNA");
    r.add<Metabolism>("Metabolism");
    r.add<Dispatcher>("Dispatcher");
    r.add<Gajo>("Gajo");
    r.add<GajoCitizen, Gajo>("GajoCitizen");
    r.add<GajoWorker, Gajo>("GajoWorker");
    r.add<WalkerAI>("WalkerAI");
    r.add<Navigation>("Navigation");
    r.add<Gait>("Gait");
    r.add<CitizenFactory>("CitizenFactory");
    r.add<Global>("Global");
}

}  // namespace Crowd
