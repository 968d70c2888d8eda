// The crowd's process-wide settings and population lists, for every ProcessGuard.
#include "crowd/minds/MarkovTemplate.h"
#include "crowd/minds/TemplateMarkovProfessions.h"
#include "crowd/population/CitizenFactory.h"
#include "crowd/population/FactoryWorld.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/GajoWorker.h"
#include "crowd/population/Global.h"
#include "support/ProcessGuard.h"

namespace wf::test {
namespace {

// The name is the argument exactly as spelled below, so the using declarations also keep "Crowd::"
// out of reports: an int maxGajos left at 20 after starting at 10 is listed as "Global::maxGajos:
// 10 -> 20".
#define WF_WATCH(variable) ProcessGuard::watchVariable(#variable, variable)

// The order of these calls is also the reverse of the order of restoring: a guard puts back the
// state lists first and Global::gameState last within this group.
[[maybe_unused]] const bool registered = [] {
    using Crowd::CitizenFactory;
    using Crowd::FactoryWorld;
    using Crowd::Global;
    WF_WATCH(Global::gameState);
    WF_WATCH(Global::hasProdutores);
    WF_WATCH(Global::optionBellRing);
    WF_WATCH(Global::optionMoveBetweenNurseryAndCemetery);
    WF_WATCH(Global::isInhibitingDeathsBirths);
    WF_WATCH(Global::hasNurseries);
    WF_WATCH(Global::hasCemetery);
    WF_WATCH(Global::isMonitoringFPS);
    WF_WATCH(Global::followDoubleClickTarget);
    WF_WATCH(Global::numStartGajos);
    WF_WATCH(Global::maxGajos);
    WF_WATCH(Global::maxWidth);
    WF_WATCH(Global::maxDepth);
    WF_WATCH(Global::msg);
    WF_WATCH(Global::normalDispatcherInterval);
    WF_WATCH(Global::whoIsBeingTracked);
    WF_WATCH(Global::whatAmIDoing);
    WF_WATCH(Global::spot);
    WF_WATCH(Global::_instance);
    WF_WATCH(Global::applicationIsQuitting);
    // A list is compared by its length alone: swapping one of three entries for another still
    // reads "3 entries" and is not reported, yet restoring assigns the whole saved copy back.
    WF_WATCH(CitizenFactory::listaGajos);
    WF_WATCH(CitizenFactory::listaProdutores);
    WF_WATCH(CitizenFactory::qtGajosSinceBeginning);
    WF_WATCH(CitizenFactory::qtGajosBeginingPopulation);
    WF_WATCH(CitizenFactory::quantity_Production);
    WF_WATCH(CitizenFactory::anchorRadius_Production);
    WF_WATCH(CitizenFactory::anchorHeight_Production);
    WF_WATCH(CitizenFactory::anchors_Production);
    WF_WATCH(CitizenFactory::keys_Production);
    WF_WATCH(CitizenFactory::listaTemplates_Adults_Production);
    WF_WATCH(CitizenFactory::listaTemplates_Children_Production);
    WF_WATCH(CitizenFactory::listaDefinicaoWorkers);
    WF_WATCH(CitizenFactory::i);
    WF_WATCH(CitizenFactory::_instance);
    WF_WATCH(CitizenFactory::applicationIsQuitting);
    WF_WATCH(FactoryWorld::loadsPopulationFile);
    WF_WATCH(FactoryWorld::populationFile);
    WF_WATCH(FactoryWorld::agentsOverride);
    // Named by hand, as the macro would put the call's parentheses into the name. Unlike the
    // variables above, these lists are reached through a call made during registration, and the
    // guards keep the reference it returns, so it must stay valid for as long as guards are used.
    ProcessGuard::watchVariable("MarkovTemplate::stateList", Crowd::MarkovTemplate::stateList());
    ProcessGuard::watchVariable("TemplateMarkovProfessions::stateList",
                                Crowd::TemplateMarkovProfessions::stateList());
    return true;
}();

#undef WF_WATCH

}  // namespace
}  // namespace wf::test
