/*
 * Turns a citizen into the colour it is painted, and builds the legend from the same lookups so
 * that rows and bodies agree. By mode, either the life state goes through a switch, or the genome
 * is first reduced to a class from -1 to 7 that then indexes a colour table. Nothing here keeps
 * state between calls, and a value outside the known cases falls back to one grey.
 */
#include "crowd/CrowdColours.h"

#include <array>

#include "crowd/minds/DNA.h"
#include "crowd/population/GajoCitizen.h"

namespace {

// A citizen without a genome, or in a state the legend does not list.
constexpr wf::Color kUnknown{0.55f, 0.55f, 0.55f, 1};

// The order here is the order of the legend's rows. A state needs an entry here and a case in
// `ofLifeState` to be listed in its own colour.
constexpr std::array<Crowd::GajoState, 5> kStates{
    Crowd::GajoState::VIVO, Crowd::GajoState::ZOMBIE, Crowd::GajoState::MORTO,
    Crowd::GajoState::DECOMPOS, Crowd::GajoState::INITIALIZE};

// Eight hues far enough apart to tell at a glance, in class order 000 .. 111.
constexpr std::array<wf::Color, 8> kGenotypes{{{0.90f, 0.22f, 0.20f, 1},
                                               {0.98f, 0.60f, 0.10f, 1},
                                               {0.95f, 0.90f, 0.20f, 1},
                                               {0.35f, 0.80f, 0.25f, 1},
                                               {0.15f, 0.75f, 0.80f, 1},
                                               {0.20f, 0.40f, 0.95f, 1},
                                               {0.60f, 0.30f, 0.90f, 1},
                                               {0.95f, 0.45f, 0.80f, 1}}};

}  // namespace

wf::Color CrowdColours::ofLifeState(Crowd::GajoState state) {
    switch (state) {
        case Crowd::GajoState::VIVO:
            return {0.25f, 0.80f, 0.30f, 1};
        case Crowd::GajoState::ZOMBIE:
            return {0.62f, 0.25f, 0.75f, 1};
        case Crowd::GajoState::MORTO:
            return {0.12f, 0.12f, 0.12f, 1};
        case Crowd::GajoState::DECOMPOS:
            return {0.55f, 0.40f, 0.22f, 1};
        case Crowd::GajoState::INITIALIZE:
            return {0.95f, 0.95f, 0.95f, 1};
    }
    return kUnknown;
}

int CrowdColours::genotypeClass(const std::vector<int>* dna) {
    if (!dna) return -1;
    int c = 0;
    // Genes 1, 0, 2 take c through 1 and 2 to 5; the 2 counts the same as a 1.
    for (int i = 13; i <= 15; ++i) c = c * 2 + (Crowd::DNA::geneAt(dna, i) != 0 ? 1 : 0);
    return c;
}

wf::Color CrowdColours::ofGenotype(int genotypeClass) {
    // The -1 of a missing genome has to stop here, before the cast would turn it into a huge
    // index.
    if (genotypeClass < 0 || genotypeClass >= static_cast<int>(kGenotypes.size())) return kUnknown;
    return kGenotypes[static_cast<size_t>(genotypeClass)];
}

wf::Color CrowdColours::of(ColourMode mode, const Crowd::GajoCitizen& citizen) {
    if (mode == ColourMode::LifeState) return ofLifeState(citizen.iEstado);
    return ofGenotype(genotypeClass(citizen.blueprint ? citizen.blueprint->dna.get() : nullptr));
}

std::string CrowdColours::title(ColourMode mode) {
    return mode == ColourMode::LifeState ? "Colour: life state" : "Colour: genes 13-15";
}

std::vector<CrowdColours::LegendEntry> CrowdColours::legend(ColourMode mode) {
    std::vector<LegendEntry> rows;
    if (mode == ColourMode::LifeState) {
        for (Crowd::GajoState s : kStates)
            rows.push_back({Crowd::gajoStateName(s), ofLifeState(s)});
        return rows;
    }
    for (int c = 0; c < static_cast<int>(kGenotypes.size()); ++c) {
        std::string bits;
        // Highest bit first, so the label reads in gene order: class 6 gives "110".
        for (int b = 2; b >= 0; --b) bits += (c >> b) & 1 ? '1' : '0';
        rows.push_back({bits, ofGenotype(c)});
    }
    return rows;
}
