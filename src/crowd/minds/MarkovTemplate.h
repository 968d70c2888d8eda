#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "crowd/minds/Estado.h"
#include "crowd/minds/Sensor.h"

namespace Crowd {

// The process-wide behaviour graph every citizen's chain is copied from and chooses against.
// The state list is class-wide and lives for the whole process: a scene loaded again calls `init`
// again, which appends to it (nothing clears it). Instances carry no data.
class MarkovTemplate {
public:
    using Tipo = Crowd::Tipo;
    using Sensor = Crowd::Sensor;

    static std::vector<Estado>& stateList();

    // The 13 states and 74 transitions, then the weights reset to 1/k per state.
    static void init();
    static void newState(const std::string& titulo);
    static void addTransition(int origin, int destiny, std::vector<Sensor> condicao, float prob);
    static void addState(const Estado& s);
    static void deleteState(int id);
    // First state in list order with that id; null when none. Valid until the list changes.
    static Estado* getState(int id);
    static void distribuiProbabilidades();
    static void showInternalMarkov();

    // Shared by both template kinds: weights 1/k, k the number of distinct targets of a state.
    static void newState(std::vector<Estado>& list, const std::string& titulo, Tipo tipo);
    static void distribuiProbabilidades(std::vector<Estado>& list);
    static void deleteState(std::vector<Estado>& list, int id);
    static Estado* getState(std::vector<Estado>& list, int id);
    static void addTransition(std::vector<Estado>& list, int origin, int destiny,
                              std::vector<Sensor> condicao, float prob);
};

}  // namespace Crowd
