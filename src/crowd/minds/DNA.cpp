/*
 * Holds a genome as a shared vector of genes, filled with 0 or 1, and reads traits from runs of
 * it. initializeGType either takes over a given genome and mutates it or fills one at random, then
 * derives the aging and introspection factors, so later changes to the genes do not reach those
 * two. The static readers accept a null or short genome.
 */
#include "crowd/minds/DNA.h"

#include <algorithm>
#include <span>

#include "crowd/minds/Utils.h"
#include "platform/base/Random.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {

DNA::DNA() : dna(std::make_shared<std::vector<int>>(static_cast<size_t>(DNA_LENGHT), 0)) {}

// The passed genome is mutated in place, not copied, so anyone else holding the same pointer sees
// the changes.
void DNA::initializeGType(Genome dnaMyParent) {
    if (dnaMyParent) {
        dna = std::move(dnaMyParent);
        mutacoes();
    } else {
        if (!dna) dna = std::make_shared<std::vector<int>>(static_cast<size_t>(DNA_LENGHT), 0);
        initDNA();
    }
    agingFactor = static_cast<float>(decode(0, 2)) * 0.1f;
    introspectionFactor = static_cast<float>(decode(2, 2)) * 0.1f;
}

void DNA::initDNA() {
    static constexpr int kRuns[][2] = {{0, 2},  {2, 2},  {4, 3},  {7, 3},  {10, 3},
                                       {13, 2}, {15, 3}, {18, 1}, {19, 3}, {22, 6},
                                       {28, 6}, {34, 6}, {40, 2}};
    // The runs follow one another without gaps, so genes 0 to 41 are each drawn once.
    for (auto& r : kRuns) initAlleles(r[0], r[1]);
}

void DNA::initAlleles(int index, int qt) {
    for (int i = index; i < index + qt; ++i) {
        const int allele = wf::Random::value() > 0.5f ? 1 : 0;
        if (i >= 0 && i < static_cast<int>(dna->size())) (*dna)[i] = allele;
    }
}

void DNA::mutacoes() {
    for (int& g : *dna)
        if (wf::Random::value() < 0.1f) g = g == 0 ? 1 : 0;
}

int DNA::geneAt(const std::vector<int>* g, int i) {
    return g && i >= 0 && i < static_cast<int>(g->size()) ? (*g)[static_cast<size_t>(i)] : 0;
}

int DNA::decode(const std::vector<int>* g, int start, int count) {
    // Genes past the end of a short genome are missing, so they add nothing.
    if (!g || start < 0 || count <= 0 || start >= static_cast<int>(g->size())) return 0;
    const auto s = static_cast<size_t>(start);
    // Clips the run to the genome's end: with 42 genes, start 40 and count 6, n is 2.
    const size_t n = std::min(static_cast<size_t>(count), g->size() - s);
    return Utils::convertFromBinaryValue(std::span<const int>(g->data() + s, n));
}

wf::Vec3 DNA::getPersonality() const {
    return {static_cast<float>(getP()) / 63.0f, static_cast<float>(getA()) / 63.0f,
            static_cast<float>(getD()) / 63.0f};
}

void DNA::describe(wf::TypeBuilder<DNA>& t) {
    t.field("agingFactor", &DNA::agingFactor)
        .field("introspectionFactor", &DNA::introspectionFactor);
}

}  // namespace Crowd
