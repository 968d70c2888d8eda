#pragma once
#include <string>
#include <vector>

#include "crowd/population/GajoState.h"
#include "platform/base/Math.h"

namespace Crowd {
class GajoCitizen;
}

// What the runner's window paints the citizens by: their life state, or their genotype class
// (the eight classes of genes 13-15 that the diversity indices count).
enum class ColourMode { LifeState, Genotype };

class CrowdColours {
public:
    struct LegendEntry {
        std::string label;
        wf::Color color;
    };

    static wf::Color ofLifeState(Crowd::GajoState state);
    // Genes 13, 14 and 15 read as the bits of a number (13 the highest), each gene counting as 1
    // when it is not 0: the class the statistics log counts the citizen in, less one. -1 without
    // a genome.
    static int genotypeClass(const std::vector<int>* dna);
    static wf::Color ofGenotype(int genotypeClass);
    static wf::Color of(ColourMode mode, const Crowd::GajoCitizen& citizen);

    // The legend's title and rows for a mode, in the colours `of` paints.
    static std::string title(ColourMode mode);
    static std::vector<LegendEntry> legend(ColourMode mode);

    static ColourMode next(ColourMode mode) {
        return mode == ColourMode::LifeState ? ColourMode::Genotype : ColourMode::LifeState;
    }
};
