/*
 * Maintains a second behaviour graph beside the general one, reusing the list operations of
 * `MarkovTemplate` on its own list. `init` adds states, then transitions, then weights, and ends
 * by logging. Calling it again appends four more states and repeats the transitions on the first
 * ones.
 */
#include "crowd/minds/TemplateMarkovProfessions.h"

#include "crowd/minds/MarkovTemplate.h"

namespace Crowd {

std::vector<Estado>& TemplateMarkovProfessions::stateList() {
    static std::vector<Estado> list;
    return list;
}

void TemplateMarkovProfessions::newState(const std::string& titulo) {
    MarkovTemplate::newState(stateList(), titulo, Tipo::performativo);
}

// Like the general version, this drops the transition when the origin does not exist.
void TemplateMarkovProfessions::addTransition(int origin, int destiny, std::vector<Sensor> condicao,
                                              float prob) {
    MarkovTemplate::addTransition(stateList(), origin, destiny, std::move(condicao), prob);
}

void TemplateMarkovProfessions::addState(const Estado& s) {
    stateList().push_back(s);
}

void TemplateMarkovProfessions::deleteState(int id) {
    MarkovTemplate::deleteState(stateList(), id);
}

Estado* TemplateMarkovProfessions::getState(int id) {
    return MarkovTemplate::getState(stateList(), id);
}

void TemplateMarkovProfessions::distribuiProbabilidades() {
    MarkovTemplate::distribuiProbabilidades(stateList());
}

void TemplateMarkovProfessions::showInternalMarkov() {
    MarkovTemplate::showInternalMarkov();
}

void TemplateMarkovProfessions::init() {
    newState("S0-Origem");
    newState("S1-Producao");
    newState("S2-Entrega");
    newState("S3-Transacion");
    using S = Sensor;
    // Targets 4 and 8 name no state here; nothing compares targets with the list.
    addTransition(0, 1, {S::hu, S::perto}, 0.5f);
    addTransition(1, 1, {S::hu, S::perto}, 0.5f);
    addTransition(1, 2, {S::perto}, 0.5f);
    addTransition(0, 4, {S::longe}, 0.5f);
    addTransition(0, 8, {S::perto}, 0.5f);
    addTransition(1, 1, {S::ht, S::longe}, 0.5f);
    // State 0 has three targets (1, 4, 8), so its rows weigh 1/3. State 1 has three rows but two
    // targets, so each weighs 1/2. States 2 and 3 have no transitions and are skipped.
    distribuiProbabilidades();
    // The log shows the general graph as it stands at this moment, not the states just built.
    MarkovTemplate::showInternalMarkov();
}

}  // namespace Crowd
