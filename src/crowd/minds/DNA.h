#pragma once
#include <memory>
#include <vector>

#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace Crowd {

// A genome is shared, not copied: a child adopts its parent's very array, partners' memories
// and snapshots hold it by reference.
using Genome = std::shared_ptr<std::vector<int>>;

// A citizen's 42 one-bit genes: aging, chemicals carried and sought, thresholds, day/night
// rhythm and personality.
class DNA : public wf::Component {
public:
    static inline int DNA_LENGHT = 42;

    DNA();

    Genome dna;
    float agingFactor = 0.0f;
    float introspectionFactor = 0.0f;

    // With a parent genome: adopt that array and mutate it in place. Without: a random genome.
    void initializeGType(Genome dnaMyParent);
    void initDNA();
    void initAlleles(int index, int qt);
    void mutacoes();

    int getSleepCycle() const { return decode(19, 3); }
    int getP() const { return decode(22, 6); }
    int getA() const { return decode(28, 6); }
    int getD() const { return decode(34, 6); }
    int getConnectedness() const { return decode(13, 2); }
    int getEnergyTolerance() const { return decode(40, 2); }
    wf::Vec3 getPersonality() const;
    // Gene at `i`; a genome too short to hold it reads 0 there.
    int gene(int i) const { return geneAt(dna.get(), i); }
    void die() { dna.reset(); }

    // The same reading for any gene array (null reads as all zero): one gene, or a run of
    // `count` genes from `start` as a number whose lowest index is the least significant bit.
    static int geneAt(const std::vector<int>* g, int i);
    static int decode(const std::vector<int>* g, int start, int count);

    static void describe(wf::TypeBuilder<DNA>& t);

private:
    int decode(int start, int count) const { return decode(dna.get(), start, count); }
};

}  // namespace Crowd
