/*
 * Finds a citizen's nearest trading partner and nearest mate, counts its neighbours, and replaces
 * a choice that is too crowded. everyone does this by plain loops and defines the expected answer;
 * nearby reproduces it from two grids held in one shared static object. refresh must run before
 * the grids are read, because their entries are indices into the live lists. A change to the
 * tests, tie rules or limits in one path has to be made in the other too.
 */
#include "crowd/population/NeighbourScan.h"

#include <cstdint>
#include <vector>

#include "crowd/minds/BehaviorAI.h"
#include "crowd/population/CitizenFactory.h"
#include "crowd/population/Gajo.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/Navigation.h"
#include "crowd/population/SpatialGrid.h"
#include "crowd/population/WalkerAI.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"

namespace Crowd {
namespace {

// About the distance the minds ask about (proxemia, hit distance, the crowding ring).
constexpr float kCell = 4.0f;

// A citizen without a handler counts as free.
bool isBusy(GajoCitizen* g) {
    const InteractionHandler* h = BehaviorAI::handlerOf(g);
    return h && h->isInteracting;
}

const std::vector<int>* genesOf(const GajoCitizen& g) {
    return g.blueprint ? g.blueprint->dna.get() : nullptr;
}

// A citizen the scan looks at: not an empty slot, not the owner, alive.
GajoCitizen* candidate(const GajoCitizen& me, std::size_t slot) {
    GajoCitizen* g = CitizenFactory::listaGajos[slot].get();
    return g && g->id != me.id && g->iEstado == GajoState::VIVO ? g : nullptr;
}

// An agent body the crowding count looks at.
bool counts(const Gajo* agent) {
    return !agent->destroyRequested() && agent->gameObject().layer() == Gajo::kLayerGajos &&
           agent->gameObject().activeInHierarchy();
}

// Five body radii, so 2.5 for a radius of 0.5. Without navigation the ring is 0, no distance is
// below it, and the choice is never replaced.
float crowdingRing(const GajoCitizen& me) {
    const Navigation* nav = me.walker ? me.walker->getNavigation() : nullptr;
    return 5.0f * (nav ? nav->agentRadius() : 0.0f);
}

// The last agent body in the engine's order that does not crowd `around` and passes `fits`.
template <class Fits>
GajoCitizen* lastElsewhere(wf::Vec3 around, float ring, Fits&& fits) {
    // Walking backwards and stopping at the first fit gives the same citizen as the forward loop
    // in everyone, where each later fit overwrites the earlier one.
    const std::vector<Gajo*>& all = Gajo::all();
    for (std::size_t i = all.size(); i-- > 0;) {
        Gajo* agent = all[i];
        if (!counts(agent)) continue;
        if (wf::Vec3::distance(agent->gameObject().transform().position(), around) < ring) continue;
        auto* citizen = dynamic_cast<GajoCitizen*>(agent);
        if (citizen && fits(*citizen)) return citizen;
    }
    return nullptr;
}

// The best so far of a nearest search: the smaller distance, then the earlier slot.
struct Best {
    GajoCitizen* who = nullptr;
    float d = NeighbourScan::kFar;
    std::size_t slot = 0;
    // Grid cells are not visited in slot order, so ties need an explicit rule: with slot 7 held at
    // distance 3, slot 2 at 3 replaces it and slot 9 does not. Testing who keeps a citizen at
    // exactly kFar from being accepted, as the strict comparison in everyone does.
    bool beats(float dd, std::size_t s) const { return dd < d || (who && dd == d && s < slot); }
    // Nothing at `bound` or farther can win (a little slack for the rounding of the bound).
    bool settledAt(float bound) const { return bound > d * 1.0001f + 1e-3f; }
};

struct Grids {
    SpatialGrid citizens;  // slots of the factory's list
    SpatialGrid bodies;    // positions in Gajo::all()
    std::uint64_t poses = 0;
    std::uint64_t agents = 0;
    const void* list = nullptr;
    std::size_t listSize = 0;
    bool built = false;
    long long builds = 0;

    // Rebuilds both grids unless the pose counter, the agent registry counter, and the list's
    // address and size all match the last build. Skipping a rebuild after the lists changed could
    // make an index name another citizen or run past the end.
    void refresh() {
        const auto& list = CitizenFactory::listaGajos;
        if (built && poses == wf::Transform::poseChanges() && agents == Gajo::registryChanges() &&
            this->list == static_cast<const void*>(list.data()) && listSize == list.size())
            return;
        std::vector<SpatialGrid::Entry> points;
        points.reserve(list.size());
        // Empty slots are left out, but the index stays the slot number in the list, which the tie
        // rule and candidate depend on.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (GajoCitizen* g = list[i].get())
                points.push_back({static_cast<int>(i), g->position()});
        citizens.build(points, kCell);
        points.clear();
        const std::vector<Gajo*>& all = Gajo::all();
        for (std::size_t i = 0; i < all.size(); ++i)
            points.push_back({static_cast<int>(i), all[i]->gameObject().transform().position()});
        bodies.build(points, kCell);
        poses = wf::Transform::poseChanges();
        agents = Gajo::registryChanges();
        this->list = list.data();
        listSize = list.size();
        built = true;
        ++builds;
    }
};

Grids& grids() {
    static Grids g;
    return g;
}

}  // namespace

long long NeighbourScan::gridBuilds() {
    return grids().builds;
}

// Two passes: the first picks the nearest partners and counts neighbours, the second measures the
// crowd round each pick. Strict comparisons let the earliest slot win a tie.
NeighbourScan NeighbourScan::everyone(const GajoCitizen& o) {
    NeighbourScan s;
    const wf::Vec3 here = o.position();
    const auto& list = CitizenFactory::listaGajos;
    for (std::size_t i = 0; i < list.size(); ++i) {
        GajoCitizen* g = candidate(o, i);
        if (!g) continue;
        const float d = wf::Vec3::distance(here, g->position());
        // Distance is tested first, so the busy and genome tests run only for a citizen that would
        // improve the result.
        if (d < s.preyDistance && !isBusy(g) && BehaviorAI::isTradingPartner(o, genesOf(*g))) {
            s.prey = g;
            s.preyDistance = d;
        }
        if (d < s.mateDistance && !isBusy(g) && BehaviorAI::isMate(o, *g)) {
            s.mate = g;
            s.mateDistance = d;
        }
        // Busy citizens are counted here too; being busy only rules them out as a partner. With a
        // hitDistance of 2 this counts those nearer than 3.
        if (d < o.hitDistance + 1) ++s.interactingNeighbours;
        if (d < o.proxemia) ++s.numNeighbours;
    }
    if (!s.mate && !s.prey) return s;
    const float ring = crowdingRing(o);
    const wf::Vec3 matePos = s.mate ? s.mate->position() : wf::Vec3{};
    const wf::Vec3 preyPos = s.prey ? s.prey->position() : wf::Vec3{};
    int crowdingMate = 0, crowdingPrey = 0;
    GajoCitizen* altMate = nullptr;
    GajoCitizen* altPrey = nullptr;
    for (Gajo* agent : Gajo::all()) {
        // Nobody is exempted beyond this test, so the owner's body and the chosen partner's body
        // also count towards the six when they lie in the ring.
        if (!counts(agent)) continue;
        const wf::Vec3 p = agent->gameObject().transform().position();
        auto* citizen = dynamic_cast<GajoCitizen*>(agent);
        if (s.mate) {
            if (wf::Vec3::distance(p, matePos) < ring)
                ++crowdingMate;
            else if (citizen && BehaviorAI::isMate(o, *citizen))
                altMate = citizen;
        }
        if (s.prey) {
            if (wf::Vec3::distance(p, preyPos) < ring)
                ++crowdingPrey;
            else if (citizen && BehaviorAI::isTradingPartner(o, genesOf(*citizen)))
                altPrey = citizen;
        }
    }
    // With six or more in the ring the pick becomes the last fitting citizen outside it, or null
    // if there is none. Five leave it unchanged.
    if (s.mate && crowdingMate >= 6) s.mate = altMate;
    if (s.prey && crowdingPrey >= 6) s.prey = altPrey;
    return s;
}

NeighbourScan NeighbourScan::nearby(const GajoCitizen& o) {
    Grids& g = grids();
    g.refresh();
    NeighbourScan s;
    const wf::Vec3 here = o.position();
    // A position with NaN or infinite parts cannot be placed in a cell, so the plain loops answer
    // instead.
    if (!SpatialGrid::finite(here)) return everyone(o);

    // The two nearest searches, ring by ring until neither can improve.
    Best prey, mate;
    g.citizens.forEachOutward(
        here,
        [&](const SpatialGrid::Entry& e) {
            const auto slot = static_cast<std::size_t>(e.index);
            GajoCitizen* c = candidate(o, slot);
            if (!c) return;
            const float d = wf::Vec3::distance(here, c->position());
            // Both searches share one walk, and a citizen may win either, both or neither; one
            // that improves nothing is dropped before the further tests.
            const bool forPrey = prey.beats(d, slot), forMate = mate.beats(d, slot);
            if (!forPrey && !forMate) return;
            if (isBusy(c)) return;
            if (forPrey && BehaviorAI::isTradingPartner(o, genesOf(*c))) prey = {c, d, slot};
            if (forMate && BehaviorAI::isMate(o, *c)) mate = {c, d, slot};
        },
        [&](float bound) { return !prey.settledAt(bound) || !mate.settledAt(bound); });
    s.prey = prey.who;
    s.preyDistance = prey.d;
    s.mate = mate.who;
    s.mateDistance = mate.d;

    const float hit = o.hitDistance + 1;
    // The larger of the two radii lets one walk serve both counts; the exact distance is then
    // tested again for each.
    g.citizens.forEachNear(here, std::max(hit, o.proxemia), [&](const SpatialGrid::Entry& e) {
        GajoCitizen* c = candidate(o, static_cast<std::size_t>(e.index));
        if (!c) return;
        const float d = wf::Vec3::distance(here, c->position());
        if (d < hit) ++s.interactingNeighbours;
        if (d < o.proxemia) ++s.numNeighbours;
    });

    if (!s.mate && !s.prey) return s;
    const float ring = crowdingRing(o);
    auto crowding = [&](wf::Vec3 around) {
        int n = 0;
        const std::vector<Gajo*>& all = Gajo::all();
        g.bodies.forEachNear(around, ring, [&](const SpatialGrid::Entry& e) {
            const Gajo* agent = all[static_cast<std::size_t>(e.index)];
            if (counts(agent) &&
                wf::Vec3::distance(agent->gameObject().transform().position(), around) < ring)
                ++n;
        });
        return n;
    };
    if (s.mate) {
        // The position is copied before the pick is replaced, so the crowd and the substitute are
        // judged round the same point.
        const wf::Vec3 around = s.mate->position();
        if (crowding(around) >= 6)
            s.mate = lastElsewhere(around, ring,
                                   [&](const GajoCitizen& c) { return BehaviorAI::isMate(o, c); });
    }
    if (s.prey) {
        const wf::Vec3 around = s.prey->position();
        if (crowding(around) >= 6)
            s.prey = lastElsewhere(around, ring, [&](const GajoCitizen& c) {
                return BehaviorAI::isTradingPartner(o, genesOf(c));
            });
    }
    return s;
}

}  // namespace Crowd
