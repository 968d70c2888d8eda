#pragma once
#include <array>
#include <string>

#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace Crowd {

// The genetic diversity of the town: Shannon and evenness indices over the eight genotype
// classes of genes 13-15 (what a citizen seeks).
class Log : public wf::Component {
public:
    static inline int timeFrame = 0;  // not used

    struct Indices {
        int living = 0;               // n: citizens alive
        std::array<int, 8> counts{};  // every citizen with a genome, by class
        std::array<float, 8> p{};     // count / n
        std::array<float, 8> t{};     // p ln p (0 when not finite)
        double sum = 0;               // the eight t, added in order
        double evenness = 0;
        double shannon = 0;
    };
    // The indices of the factory's citizens now.
    static Indices compute();
    // The statistics line for `indices` at game time `time`.
    static std::string line(float time, const Indices& indices);

    void start() override;
    // Computes the indices and writes the statistics line.
    void calculaIndices();

    static void describe(wf::TypeBuilder<Log>& t);
};

}  // namespace Crowd
