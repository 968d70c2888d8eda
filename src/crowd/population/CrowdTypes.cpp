/*
 * Makes the crowd's components known to the engine by name. One function registers the animation
 * types, names the agents' layer, and then adds the state behaviour and each component to the
 * global registry. It should run before a scene or a delayed call refers to one of these names.
 */
#include "crowd/population/CrowdTypes.h"

#include "crowd/minds/DNA.h"
#include "crowd/minds/Dispatcher.h"
#include "crowd/minds/Metabolism.h"
#include "crowd/minds/ResetVariablesInteraction.h"
#include "crowd/population/CitizenFactory.h"
#include "crowd/population/FactoryWorld.h"
#include "crowd/population/FadingMessage.h"
#include "crowd/population/Gait.h"
#include "crowd/population/Gajo.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/GajoFollower.h"
#include "crowd/population/GajoWorker.h"
#include "crowd/population/Global.h"
#include "crowd/population/Log.h"
#include "crowd/population/LookAt.h"
#include "crowd/population/MeasureSpaceAround.h"
#include "crowd/population/Mercadeiro.h"
#include "crowd/population/MonitorFPS.h"
#include "crowd/population/Navigation.h"
#include "crowd/population/PopulationManager.h"
#include "crowd/population/WalkerAI.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/physics/LayerMask.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {

void registerCrowdTypes() {
    wf::registerAnimationTypes();  // the citizens' templates draw their bodies as figures
    // Ties the name to the same constant that Gajo::initializeGajo uses when it puts a body on its
    // layer, so the number and the name cannot drift apart.
    wf::LayerMask::setLayerName(Gajo::kLayerGajos, "Gajos");
    // The check keeps a repeated call from registering the behaviour a second time.
    if (!wf::StateBehaviour::isRegistered("ResetVariablesInteraction"))
        wf::StateBehaviour::registerType<ResetVariablesInteraction>("ResetVariablesInteraction");
    auto& r = wf::TypeRegistry::global();
    r.add<DNA>("DNA");
    r.add<Metabolism>("Metabolism");
    r.add<Dispatcher>("Dispatcher");
    r.add<Gajo>("Gajo");
    // The second type argument declares Gajo as the base, so the base is added first and its three
    // kinds follow.
    r.add<GajoCitizen, Gajo>("GajoCitizen");
    r.add<GajoWorker, Gajo>("GajoWorker");
    r.add<GajoFollower, Gajo>("GajoFollower");
    // Mercadeiro, like FadingMessage and MeasureSpaceAround below, lives in the global namespace,
    // hence the leading colons; the registered names carry no namespace either way.
    r.add<::Mercadeiro>("Mercadeiro");
    r.add<WalkerAI>("WalkerAI");
    r.add<Navigation>("Navigation");
    r.add<LookAt>("LookAt");
    r.add<Gait>("Gait");
    r.add<CitizenFactory>("CitizenFactory");
    r.add<Global>("Global");
    r.add<PopulationManager>("PopulationManager");
    r.add<FactoryWorld>("FactoryWorld");
    r.add<Log>("Log");
    r.add<MonitorFPS>("MonitorFPS");
    r.add<::FadingMessage>("FadingMessage");
    r.add<::MeasureSpaceAround>("MeasureSpaceAround");
}

}  // namespace Crowd
