/*
 * Gathers running totals about the citizens and turns them into table rows. observe is meant to be
 * called repeatedly: it compares each citizen with the track kept under its id and counts the
 * changes. row takes a snapshot of the present population and adds the interaction totals from
 * observe, and csvHeader and csvLine write it as text.
 */
#include "crowd/population/PopulationCensus.h"

#include <charconv>

#include "crowd/minds/BehaviorAI.h"
#include "crowd/minds/InteractionHandler.h"
#include "crowd/minds/Metabolism.h"
#include "crowd/population/CitizenFactory.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/Navigation.h"
#include "crowd/population/WalkerAI.h"
#include "platform/animation/Animator.h"
#include "platform/base/NumberText.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMesh.h"

namespace Crowd {
namespace {
template <class V>
std::string num(V v) {
    return wf::shortestText(v);
}
}  // namespace

void PopulationCensus::observe() {
    for (auto& ref : CitizenFactory::listaGajos) {
        GajoCitizen* g = ref.get();
        if (!g) continue;
        const wf::Vec3 p = g->position();
        auto [it, fresh] = tracks_.try_emplace(g->id);
        Track& t = it->second;
        // The first sighting only sets the baseline, so a citizen first seen as a zombie does not
        // add to zombiesSeen.
        if (fresh) {
            t.start = p;
            t.state = static_cast<int>(g->iEstado);
        }
        t.farthest = std::max(t.farthest, wf::Vec3::distance(p, t.start));
        const int state = static_cast<int>(g->iEstado);
        if (state != t.state) {
            if (g->iEstado == GajoState::ZOMBIE) ++zombiesSeen;
            if (g->iEstado == GajoState::VIVO && t.state == static_cast<int>(GajoState::ZOMBIE))
                ++rebirths;
            t.state = state;
        }
        InteractionHandler* h = BehaviorAI::handlerOf(g);
        if (!h) continue;
        // Compares counters between calls. If a citizen's count rises by three, one interaction is
        // added, under the type its memory holds now.
        if (h->Memoria.numeroInteracoes > t.interactions) {
            if (h->Memoria.typeOfInteraction == TypeRelationship::SOCIAL) ++socialInteractions;
            if (h->Memoria.typeOfInteraction == TypeRelationship::TRADE) ++tradingInteractions;
            t.interactions = h->Memoria.numeroInteracoes;
        }
        bool flagged = false;
        // An interaction flag on the animator is expected to be clear when a living citizen is
        // idle, so only that situation is examined.
        if (g->iEstado == GajoState::VIVO && !h->isInteracting &&
            h->interactionState == InteractionState::NEPIA)
            if (wf::Animator* a = g->anim.get())
                for (const char* f : {"ataca", "mate", "interact"})
                    flagged = flagged || a->getBool(f);
        const float now = static_cast<float>(wf::Time::time());
        if (!flagged) {
            t.flaggedSince = -1;
        } else if (t.flaggedSince < 0) {
            // Starts the clock at the first flagged call; a clear call resets it to -1. Once the
            // grace time is exceeded the citizen is counted, and flagCounted prevents a second
            // count.
            t.flaggedSince = now;
        } else if (now - t.flaggedSince > kFlagGrace && !t.flagCounted) {
            t.flagCounted = true;
            ++flagsLeftSet;
        }
        wf::NavMeshHit hit;
        // Adds one per citizen per call: three citizens off the mesh during ten calls give 30.
        if (wf::NavMesh::exists() && !wf::NavMesh::samplePosition(p, 1.0f, &hit)) ++offMeshFrames;
    }
}

int PopulationCensus::citizensWalked(float d) const {
    int n = 0;
    for (auto& [id, t] : tracks_) n += t.farthest > d ? 1 : 0;
    return n;
}

PopulationCensus::Row PopulationCensus::row(float time) const {
    Row r;
    r.time = time;
    int counted = 0;
    for (auto& ref : CitizenFactory::listaGajos) {
        GajoCitizen* g = ref.get();
        if (!g) continue;
        if (g->iEstado == GajoState::VIVO)
            ++r.vivo;
        else if (g->iEstado == GajoState::ZOMBIE)
            ++r.zombie;
        else
            ++r.other;
        if (Metabolism* m = g->metabolism.get()) {
            r.meanEnergy += m->energy;
            r.meanConnectedness += m->connectedness;
            ++counted;
        }
    }
    // The means cover only citizens with a metabolism, whatever their state; the test avoids
    // dividing by zero when there are none.
    if (counted > 0) {
        r.meanEnergy /= counted;
        r.meanConnectedness /= counted;
    }
    r.indices = Log::compute();
    r.interactions = socialInteractions + tradingInteractions;
    return r;
}

std::string PopulationCensus::csvHeader() {
    return "time,alive,zombie,other,mean_energy,mean_connectedness,shannon,evenness,interactions";
}

// The order of values must match the column names in csvHeader, so both have to change together.
std::string PopulationCensus::csvLine(const Row& r) {
    return num(r.time) + "," + std::to_string(r.vivo) + "," + std::to_string(r.zombie) + "," +
           std::to_string(r.other) + "," + num(r.meanEnergy) + "," + num(r.meanConnectedness) +
           "," + num(r.indices.shannon) + "," + num(r.indices.evenness) + "," +
           std::to_string(r.interactions);
}

}  // namespace Crowd
