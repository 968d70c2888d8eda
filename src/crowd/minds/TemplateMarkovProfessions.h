#pragma once
#include <string>
#include <vector>

#include "crowd/minds/Estado.h"
#include "crowd/minds/Sensor.h"

namespace Crowd {

// A four-state graph for producer work (origin, production, delivery, transaction), on its own
// class-wide list. No agent uses it yet; it is kept so producers can be given a chain later.
class TemplateMarkovProfessions {
public:
    using Tipo = Crowd::Tipo;
    using Sensor = Crowd::Sensor;

    static std::vector<Estado>& stateList();

    static void init();
    // Unlike the general template, these states stay `performativo`.
    static void newState(const std::string& titulo);
    static void addTransition(int origin, int destiny, std::vector<Sensor> condicao, float prob);
    static void addState(const Estado& s);
    static void deleteState(int id);
    static Estado* getState(int id);
    static void distribuiProbabilidades();
    // Prints the general template, with the same header and footer.
    static void showInternalMarkov();
};

}  // namespace Crowd
