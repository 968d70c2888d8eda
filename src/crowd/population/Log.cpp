/*
 * Computes diversity indices from the factory's list and logs them as one line. Citizens are
 * sorted into eight classes by three genes, the counts become shares of the living, and the shares
 * become entropy terms whose sum gives both indices.
 */
#include "crowd/population/Log.h"

#include <charconv>
#include <cmath>

#include "crowd/population/CitizenFactory.h"
#include "crowd/population/GajoCitizen.h"
#include "platform/base/Log.h"
#include "platform/base/NumberText.h"
#include "platform/engine/Engine.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {
namespace {
template <class V>
std::string num(V v) {
    return wf::shortestText(v);
}
}  // namespace

Log::Indices Log::compute() {
    Indices x;
    for (auto& ref : CitizenFactory::listaGajos) {
        GajoCitizen* g = ref.get();
        if (!g) continue;
        if (g->iEstado == GajoState::VIVO) ++x.living;
        if (!g->blueprint || !g->blueprint->dna) continue;
        const std::vector<int>* d = g->blueprint->dna.get();
        // Reads the genes as bits, any non-zero value counting as 1: genes 1, 0, 1 give class 5.
        const int c = (DNA::geneAt(d, 13) != 0 ? 4 : 0) + (DNA::geneAt(d, 14) != 0 ? 2 : 0) +
                      (DNA::geneAt(d, 15) != 0 ? 1 : 0);
        ++x.counts[static_cast<size_t>(c)];
    }
    for (size_t k = 0; k < 8; ++k) {
        const float p = static_cast<float>(x.counts[k]) / static_cast<float>(x.living);
        const float t = p * std::log(p);
        x.p[k] = p;
        // An empty class gives 0 times minus infinity, which is not a number, and counts as 0
        // here.
        x.t[k] = std::isfinite(t) ? t : 0.0f;
        // Eight classes with a share of 0.125 each sum to about -2.079, which is -ln 8, so the
        // evenness below becomes 1.
        x.sum += static_cast<double>(x.t[k]);
    }
    // An empty sum is 0, not -0, in the line.
    x.evenness = x.sum == 0 ? 0.0 : x.sum / -2.079441547393799;
    x.shannon = x.sum == 0 ? 0.0 : -x.sum;
    return x;
}

std::string Log::line(float time, const Indices& x) {
    // Only class 0 has its share and terms printed.
    return num(time) + "Evenness " + num(x.evenness) + " Shannon " + num(x.shannon) + " " +
           num(x.p[0]) + " " + num(x.t[0]) + " " + num(std::log(x.p[0]));
}

void Log::start() {
    wf::Log::info("Começou o Log!" + num(static_cast<float>(wf::Time::time())));
}

void Log::calculaIndices() {
    wf::Log::info(line(static_cast<float>(wf::Time::time()), compute()));
}

void Log::describe(wf::TypeBuilder<Log>& t) {
    t.op("calculaIndices", &Log::calculaIndices);
}

}  // namespace Crowd
