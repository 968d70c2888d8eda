/*
 * Populates the scene and keeps the process-wide lists of who is in it. begin() starts a routine
 * that adds adults one by one and makes the workers in the same call. Both paths ask
 * v3GetValidCoordinate for a spot, copy a template there, add and initialise the component, then
 * keep a reference in a list. createGajo follows the same path for a single replacement citizen.
 * The settings are static, so templates, anchors, worker definitions and quantities have to be
 * filled in before begin() runs.
 */
#include "crowd/population/CitizenFactory.h"

#include "crowd/minds/MarkovTemplate.h"
#include "crowd/population/Gajo.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/GajoFollower.h"
#include "crowd/population/GajoWorker.h"
#include "crowd/population/Global.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {
namespace {

wf::GameObject* copyAt(const wf::Template& tpl, wf::Vec3 p) {
    return wf::Engine::current().scene().instantiate(tpl, p, wf::Quat::identity());
}

}  // namespace

void CitizenFactory::start() {
    MarkovTemplate::init();
}

void CitizenFactory::begin() {
    startRoutine(GenerateAdultPopulation());
    GenerateWorkingPopulation();
}

wf::Routine CitizenFactory::GenerateAdultPopulation() {
    i = 0;
    // Both the counter and the quantity are static and read again on each pass, so changing the
    // quantity during the wait changes how many adults are made. The counter also advances when
    // criaGajo_Producao gives up early, so a failed attempt is not repeated.
    while (i < quantity_Production) {
        co_await wf::waitSeconds(0.05f);
        criaGajo_Producao(i, anchorRadius_Production);
        Global::gameState = Global::GameStateType::GAME_READY_HAS_AT_LEAST_ONE_CHARACTER;
        i = i + 1;
    }
}

// Makes one adult near a random anchor and sometimes a companion beside it. Each problem is logged
// and ends the attempt at that point, but what was already made stays: a null follower template
// still leaves the citizen in the scene and in the list.
void CitizenFactory::criaGajo_Producao(int index, float radius) {
    if (anchors_Production.empty()) {
        wf::Log::error(
            "Please add at least one anchor to the scene, to define where characters should "
            "appear");
        return;
    }
    const auto& anchor =
        anchors_Production[wf::Random::range(0, static_cast<int>(anchors_Production.size()))];
    // An anchor reference that reads as empty is treated as the origin instead of ending the
    // attempt.
    const wf::Vec3 p =
        v3GetValidCoordinate(anchor ? anchor->transform().position() : wf::Vec3{}, radius);
    auto& adults = listaTemplates_Adults_Production;
    if (adults.empty()) {
        wf::Log::error("Citizen:Citizen template list is empty!");
        return;
    }
    const auto& tpl = adults[wf::Random::range(0, static_cast<int>(adults.size()))];
    if (!tpl) {
        wf::Log::error("Citizen:Citizen template is null!");
        return;
    }
    wf::GameObject* copy = copyAt(*tpl, p);
    if (!copy) return;
    copy->setName(copy->name() + std::to_string(index));
    auto* citizen = copy->addComponent<GajoCitizen>();
    // The id comes from a running count that only resetAll sets back, so a removed citizen's id is
    // not handed to a later one.
    citizen->init(qtGajosSinceBeginning, nullptr);
    ++qtGajosSinceBeginning;
    listaGajos.emplace_back(citizen);

    // A draw above 97.5 out of 100 gives about 2.5% of adults an adult follower. The return at the
    // end of this block keeps such an adult from also getting a child.
    if (wf::Random::range(0.0f, 100.0f) > 97.5f) {
        const auto& f = adults[wf::Random::range(0, static_cast<int>(adults.size()))];
        if (!f) {
            wf::Log::error("Follower:Citizen template is null!");
            return;
        }
        if (wf::GameObject* fo = copyAt(*f, p + wf::Vec3::right())) {
            fo->addComponent<GajoFollower>()->init(citizen, GajoFollower::WalkingMode::ADULT);
            fo->setActive(true);
        }
        return;
    }
    auto& children = listaTemplates_Children_Production;
    if (children.empty()) return;
    const auto& c = children[wf::Random::range(0, static_cast<int>(children.size()))];
    if (!c) {
        wf::Log::error("Children template is null!");
        return;
    }
    // Only adults without an adult follower reach this second draw, so a child goes to 5% of the
    // remaining 97.5%, about 4.9% of all adults.
    if (wf::Random::range(0.0f, 100.0f) > 95.0f)
        if (wf::GameObject* co = copyAt(*c, p + wf::Vec3::right()))
            co->addComponent<GajoFollower>()->init(citizen, GajoFollower::WalkingMode::CHILD);
}

// Turns each definition into `count` workers. A definition without a template is skipped whole,
// while a missing base object is checked per worker, so it is logged once for each one that could
// not be made.
void CitizenFactory::GenerateWorkingPopulation() {
    for (const ClassWorkerProducao& def : listaDefinicaoWorkers) {
        if (!def.boneco) {
            wf::Log::error(
                "Please add a character to the list of workers!! Alternatively, please delete "
                "the empty entry.");
            continue;
        }
        // The definition's template is a packaged copy, not a scene object: nothing to show.
        for (int k = 0; k < def.count; ++k) {
            wf::GameObject* base = def.posicaoInicial.get();
            if (!base) {
                wf::Log::error("Please add a base object to the worker definition!");
                continue;
            }
            const wf::Vec3 p = v3GetValidCoordinate(base->transform().position(), 5);
            wf::GameObject* copy = copyAt(*def.boneco, p);
            if (!copy) continue;
            auto* w = copy->addComponent<GajoWorker>();
            listaProdutores.emplace_back(w);
            w->type = def.tipo;
            w->basePositionTr = base;
            w->freedomBasePosition = def.raioAtracao;
            // Without a clip in the definition the worker keeps the animation it was constructed
            // with.
            if (def.animacaoInicial) w->animationProduction = def.animacaoInicial;
            // Only two-state workers walk, because they need a second place to go to. One without
            // a delivery object is reported but still initialised and kept in the list.
            if (def.tipo != Profession::ProfessionType::Two_States) {
                w->isWalkingAgent = false;
            } else if (def.posicaoDelivery) {
                w->entregaPositionTr = def.posicaoDelivery;
                w->animationTransaction = def.animacao2;
                w->isWalkingAgent = true;
            } else {
                wf::Log::error(
                    "There is no Delivery Object defined in a two state indivivual - Worker "
                    "section");
            }
            w->classe_animacao = 1;
            // Must stay last, so that init() finds the type, base object, animations and walking
            // flag already set.
            w->init();
        }
    }
}

// Templates and anchors are checked before anything is instantiated, so a null result for want of
// either leaves the scene and the lists untouched. The genome is copied because die_e_renasce
// rewrites genes in place, which would otherwise change every holder of the same vector.
GajoCitizen* CitizenFactory::createGajo(Genome dna) {
    auto& adults = listaTemplates_Adults_Production;
    if (adults.empty() || anchors_Production.empty()) {
        wf::Log::error("createGajo: a citizen needs an adult template and an anchor");
        return nullptr;
    }
    const auto& tpl = adults[wf::Random::range(0, static_cast<int>(adults.size()))];
    const auto& anchor =
        anchors_Production[wf::Random::range(0, static_cast<int>(anchors_Production.size()))];
    if (!tpl) return nullptr;
    const wf::Vec3 p =
        v3GetValidCoordinate(anchor ? anchor->transform().position() : wf::Vec3{}, 30);
    wf::GameObject* copy = copyAt(*tpl, p);
    if (!copy) return nullptr;
    copy->setName(copy->name() + std::to_string(static_cast<int>(listaGajos.size()) - 1));
    auto* citizen = copy->addComponent<GajoCitizen>();
    // The successor gets a copy: the parent's genome goes with the parent.
    citizen->init(qtGajosSinceBeginning, dna ? std::make_shared<std::vector<int>>(*dna) : nullptr);
    ++qtGajosSinceBeginning;
    listaGajos.emplace_back(citizen);
    return citizen;
}

// Draws up to 250 random points around `pos`, snaps each to the navigation mesh and takes the
// first that is not crowded. If none qualifies it returns `pos` itself, which is neither snapped
// nor checked, so callers always get a position but not always a free one.
wf::Vec3 CitizenFactory::v3GetValidCoordinate(wf::Vec3 pos, float range) {
    // Small radii are widened to 5 to leave room for choice: a range of 2 searches within 5, a
    // range of 30 stays 30.
    const float r = range < 5.0f ? 5.0f : range;
    for (int t = 0; t < 250; ++t) {
        const wf::Vec3 candidate = pos + wf::Random::insideUnitSphere() * r;
        wf::NavMeshHit hit;
        // The snap may reach 50 units from the candidate, so the result can lie outside the search
        // radius.
        if (!wf::NavMesh::samplePosition(candidate, 50.0f, &hit)) continue;
        int near = 0;
        // Bodies already marked for destruction are ignored, since they are about to free their
        // place. One neighbour closer than 2 is accepted, a second rejects the point.
        for (Gajo* g : Gajo::all())
            if (!g->destroyRequested() &&
                wf::Vec3::distance(g->transform().position(), hit.position) < 2.0f)
                ++near;
        if (near < 2) return hit.position;
    }
    return pos;
}

int CitizenFactory::getIndexGajo(const GajoCitizen* g1) {
    return g1 ? getIndexGajo(g1->id) : -1;
}

int CitizenFactory::getIndexGajo(int index) {
    for (size_t k = 0; k < listaGajos.size(); ++k)
        if (GajoCitizen* g = listaGajos[k].get(); g && g->id == index) return static_cast<int>(k);
    return -1;
}

// Clears the references and settings but issues no destroy call for bodies still in a scene. The
// singleton instance and its quitting flag are reset too, so the next use starts afresh.
void CitizenFactory::resetAll() {
    listaGajos.clear();
    listaProdutores.clear();
    qtGajosSinceBeginning = 0;
    qtGajosBeginingPopulation = 0;
    quantity_Production = 0;
    anchorRadius_Production = 0.0f;
    anchorHeight_Production = 0.0f;
    anchors_Production.clear();
    keys_Production.clear();
    listaTemplates_Adults_Production.clear();
    listaTemplates_Children_Production.clear();
    listaDefinicaoWorkers.clear();
    i = 0;
    MarkovTemplate::stateList().clear();
    _instance.reset();
    applicationIsQuitting = false;
}

// The operation named "start" is bound to startPopulation, not to the start() hook, so calling it
// by name makes the population instead of building the behaviour template.
void CitizenFactory::describe(wf::TypeBuilder<CitizenFactory>& t) {
    t.op("begin", &CitizenFactory::begin)
        .op("start", &CitizenFactory::startPopulation)
        .op("GenerateWorkingPopulation", &CitizenFactory::GenerateWorkingPopulation)
        .routine("GenerateAdultPopulation", &CitizenFactory::GenerateAdultPopulation);
}

}  // namespace Crowd
