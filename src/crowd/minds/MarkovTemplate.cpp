/*
 * Builds and edits the behaviour graph as a flat list of states, each owning its outgoing
 * transitions. The overloads that take a list do the work; the shorter ones pass them the
 * process-wide list. States and transitions refer to each other by integer id rather than by
 * pointer, so removing a state means renumbering the rest. `init` appends the states first, then
 * attaches transitions to them by id, and finally evens out the weights; that order matters
 * because a transition needs its origin to exist and the weights depend on the full set of
 * targets.
 */
#include "crowd/minds/MarkovTemplate.h"

#include <algorithm>
#include <memory>

#include "platform/base/Log.h"

namespace Crowd {

// The list is built on the first call, so it exists whichever caller comes first, and it is
// returned by reference so that edits reach the one shared list.
std::vector<Estado>& MarkovTemplate::stateList() {
    static std::vector<Estado> list;
    return list;
}

// The id is the list's size before the append, so it equals the state's position as long as ids
// run without gaps. `deleteState` keeps them so: after removing id 2 from five states, ids 0-3
// remain and the next new state gets 4.
void MarkovTemplate::newState(std::vector<Estado>& list, const std::string& titulo, Tipo tipo) {
    Estado e;
    e.id = static_cast<int>(list.size());
    e.titulo = titulo;
    e.tipo = tipo;
    list.push_back(std::move(e));
}

void MarkovTemplate::newState(const std::string& titulo) {
    newState(stateList(), titulo, Tipo::procedural);
}

// Searches by id instead of indexing, because `addState` can append a state whose id differs from
// its position.
Estado* MarkovTemplate::getState(std::vector<Estado>& list, int id) {
    for (auto& e : list)
        if (e.id == id) return &e;
    return nullptr;
}

Estado* MarkovTemplate::getState(int id) {
    return getState(stateList(), id);
}

void MarkovTemplate::addTransition(std::vector<Estado>& list, int origin, int destiny,
                                   std::vector<Sensor> condicao, float prob) {
    Estado* e = getState(list, origin);
    // An unknown origin drops the transition silently. The destination is not checked at all, so
    // it may name a state added later.
    if (!e) return;
    e->addTransition(destiny, std::make_shared<std::vector<Sensor>>(std::move(condicao)), prob);
}

void MarkovTemplate::addTransition(int origin, int destiny, std::vector<Sensor> condicao,
                                   float prob) {
    addTransition(stateList(), origin, destiny, std::move(condicao), prob);
}

// Keeps the id the state arrives with, unlike `newState`, which assigns one.
void MarkovTemplate::addState(const Estado& s) {
    stateList().push_back(s);
}

void MarkovTemplate::distribuiProbabilidades(std::vector<Estado>& list) {
    for (auto& e : list) {
        if (e.transicoes.empty()) continue;
        std::vector<int> targets;
        for (auto& t : e.transicoes)
            if (std::find(targets.begin(), targets.end(), t.destino) == targets.end())
                targets.push_back(t.destino);
        // Counts distinct targets, not transitions. Rest has 14 transitions to 6 different states,
        // so each transition weighs 1/6 and together they sum to about 2.33, not 1.
        const float w = 1.0f / static_cast<float>(targets.size());
        for (auto& t : e.transicoes) t.probabilidade = w;
    }
}

void MarkovTemplate::distribuiProbabilidades() {
    distribuiProbabilidades(stateList());
}

void MarkovTemplate::deleteState(std::vector<Estado>& list, int id) {
    // Remember which state goes before renumbering changes the ids.
    const Estado* doomed = getState(list, id);
    // A position is kept because ids collide during renumbering: when id 3 is removed, state 4
    // becomes 3 while the doomed state still holds 3. An id that is not found gives -1, which
    // skips the final erase.
    const std::ptrdiff_t doomedAt = doomed ? doomed - list.data() : -1;
    for (auto& e : list) {
        std::vector<size_t> noted;
        // Transitions into the removed state are only noted here, since erasing would shift the
        // indices still to be visited. Targets above it move down by one to follow their states:
        // with id 3 removed, a target of 5 becomes 4.
        for (size_t i = 0; i < e.transicoes.size(); ++i) {
            auto& t = e.transicoes[i];
            if (t.destino == id)
                noted.push_back(i);
            else if (t.destino > id)
                --t.destino;
        }
        // Erases from the highest index down so the remaining noted indices stay right: with 1 and
        // 3 noted, removing 1 first would move the other one to 2.
        for (auto it = noted.rbegin(); it != noted.rend(); ++it) {
            wf::Log::info(std::to_string(*it));
            e.transicoes.erase(e.transicoes.begin() + static_cast<std::ptrdiff_t>(*it));
        }
        if (e.id > id) --e.id;
    }
    // The state itself goes last, as erasing inside the loop would invalidate the iteration over
    // the list.
    if (doomedAt >= 0) list.erase(list.begin() + doomedAt);
}

void MarkovTemplate::deleteState(int id) {
    deleteState(stateList(), id);
}

void MarkovTemplate::showInternalMarkov() {
    wf::Log::info("---------------Vai carregar Markov (MarkovTemplate) ---------------------");
    for (auto& e : stateList())
        for (auto& t : e.transicoes)
            wf::Log::info(std::to_string(e.id) + " " + std::to_string(t.destino) + " " +
                          t.condicaoConcatenada());
    wf::Log::info("---------------Carregou markov  (MarkovTemplate) ------------------------");
}

void MarkovTemplate::init() {
    // Position gives the id, so on an empty list this order must match the values of the
    // `Behaviour::State` enumerators used as origins and targets below.
    const char* titles[] = {"S0-Repouso",     "S1-MoveMate",  "S2-MovePrey",   "S3-Wander",
                            "S4-Quer Mate",   "S5-InteractM", "S6-InteractM",  "S7-Mate",
                            "S8-Quer Atacar", "S9-InteractA", "S10-InteractA", "S11-Ataca",
                            "S12-Emergency"};
    // A second init appends states 13-25; the transitions below still go to states 0-12.
    for (const char* t : titles) newState(t);

    using enum Behaviour::State;
    using S = Sensor;
    const S ht = S::ht, hu = S::hu, longe = S::longe, perto = S::perto, con = S::conhecido,
            des = S::desconhecido, inter = S::interact, nInter = S::n_interact,
            emerg = S::emergency;
    auto add = [](int o, int d, std::vector<Sensor> c, float p) {
        addTransition(o, d, std::move(c), p);
    };

    // S0 rest
    add(REPOUSO, MOVE_MATE, {ht, hu, longe}, 0.5f);
    add(REPOUSO, MOVE_MATE, {ht, longe}, 0.5f);
    add(REPOUSO, MOVE_PREY, {ht, hu, longe}, 0.5f);
    add(REPOUSO, MOVE_PREY, {hu, longe}, 0.5f);
    add(REPOUSO, WANDER, {ht, longe}, 0.5f);
    add(REPOUSO, WANDER, {ht, hu, longe}, 0.5f);
    add(REPOUSO, WANDER, {hu, longe}, 0.5f);
    // Asks for distance alone, so wandering remains a choice when neither `ht` nor `hu` holds; the
    // next line does the same for `perto`.
    add(REPOUSO, WANDER, {longe}, 0.5f);
    add(REPOUSO, WANDER, {perto}, 0.5f);
    add(REPOUSO, QUER_MATE, {ht, perto}, 0.5f);
    add(REPOUSO, QUER_MATE, {ht, hu, perto}, 0.5f);
    add(REPOUSO, QUER_ATACAR, {hu, perto}, 0.5f);
    add(REPOUSO, QUER_ATACAR, {hu, ht, perto}, 0.5f);
    add(REPOUSO, EMERGENCY, {emerg}, 2.0f);
    // S1 move to mate
    add(MOVE_MATE, MOVE_MATE, {ht, longe}, 0.5f);
    add(MOVE_MATE, MOVE_MATE, {ht, hu, longe}, 0.5f);
    add(MOVE_MATE, MOVE_PREY, {hu, longe}, 0.5f);
    add(MOVE_MATE, QUER_MATE, {ht, perto}, 0.5f);
    add(MOVE_MATE, QUER_MATE, {ht, hu, perto}, 0.5f);
    add(MOVE_MATE, QUER_ATACAR, {hu, perto}, 0.5f);
    add(MOVE_MATE, QUER_ATACAR, {ht, hu, perto}, 0.5f);
    // The first of wander's two emergency exits is added here, before the S2 block.
    add(WANDER, EMERGENCY, {emerg}, 2.0f);
    // S2 move to prey
    add(MOVE_PREY, MOVE_MATE, {ht, longe}, 0.5f);
    add(MOVE_PREY, MOVE_PREY, {hu, longe}, 0.5f);
    add(MOVE_PREY, MOVE_PREY, {hu, ht, longe}, 0.5f);
    add(MOVE_PREY, QUER_ATACAR, {hu, perto}, 0.5f);
    add(MOVE_PREY, QUER_ATACAR, {ht, hu, perto}, 0.5f);
    add(MOVE_PREY, QUER_MATE, {ht, perto}, 0.5f);
    add(MOVE_PREY, QUER_MATE, {ht, hu, perto}, 0.5f);
    // S3 wander
    add(WANDER, MOVE_MATE, {hu, longe}, 0.5f);
    add(WANDER, MOVE_MATE, {ht, hu, longe}, 0.5f);
    add(WANDER, MOVE_PREY, {ht, longe}, 0.5f);
    add(WANDER, MOVE_PREY, {ht, hu, longe}, 0.5f);
    add(WANDER, WANDER, {ht, longe}, 0.5f);
    add(WANDER, WANDER, {ht, hu, longe}, 0.5f);
    add(WANDER, WANDER, {hu, longe}, 0.5f);
    add(WANDER, WANDER, {longe}, 0.5f);
    add(WANDER, WANDER, {perto}, 0.5f);
    add(WANDER, QUER_MATE, {ht, perto}, 0.5f);
    add(WANDER, QUER_MATE, {ht, hu, perto}, 0.5f);
    add(WANDER, QUER_ATACAR, {hu, perto}, 0.5f);
    add(WANDER, QUER_ATACAR, {ht, hu, perto}, 0.5f);
    add(WANDER, EMERGENCY, {emerg}, 2.0f);
    // S4 wants to mate
    add(QUER_MATE, MOVE_MATE, {ht, longe}, 0.5f);
    add(QUER_MATE, MOVE_PREY, {hu, longe}, 0.5f);
    // From here `con` and `des` split one wish into two approach states, depending on whether the
    // partner is known.
    add(QUER_MATE, INTERACT_MATE_CONHECIDO, {ht, perto, con}, 0.5f);
    add(QUER_MATE, INTERACT_MATE_CONHECIDO, {ht, hu, perto, con}, 0.5f);
    add(QUER_MATE, INTERACT_MATE_DESCONHECIDO, {ht, perto, des}, 0.5f);
    add(QUER_MATE, INTERACT_MATE_CONHECIDO, {ht, perto, con}, 0.5f);
    add(QUER_MATE, INTERACT_MATE_DESCONHECIDO, {ht, hu, perto, des}, 0.5f);
    add(QUER_MATE, INTERACT_MATE_CONHECIDO, {ht, hu, perto, con}, 0.5f);
    add(QUER_MATE, QUER_ATACAR, {hu, perto}, 0.5f);
    add(QUER_MATE, QUER_ATACAR, {hu, ht, perto}, 0.5f);
    add(QUER_MATE, EMERGENCY, {emerg}, 2.0f);
    // S5, S6 approaching a mate
    for (int s : {INTERACT_MATE_CONHECIDO, INTERACT_MATE_DESCONHECIDO}) {
        // Both approach states get the same three exits, so each exit ends up weighing 1/3.
        add(s, WANDER, {nInter}, 0.5f);
        add(s, EMERGENCY, {emerg}, 2.0f);
        add(s, MATE, {inter}, 0.5f);
    }
    // S7 mate
    add(MATE, WANDER, {nInter}, 0.5f);
    // S8 wants to attack
    add(QUER_ATACAR, MOVE_PREY, {hu, longe}, 0.5f);
    add(QUER_ATACAR, EMERGENCY, {emerg}, 2.0f);
    add(QUER_ATACAR, INTERACT_PREY_CONHECIDO, {hu, con}, 0.5f);
    add(QUER_ATACAR, INTERACT_PREY_DESCONHECIDO, {hu, des}, 0.5f);
    add(QUER_ATACAR, QUER_MATE, {ht, perto}, 0.5f);
    // S9, S10 approaching a trading partner
    for (int s : {INTERACT_PREY_CONHECIDO, INTERACT_PREY_DESCONHECIDO}) {
        add(s, WANDER, {nInter}, 0.5f);
        add(s, ATACA, {inter}, 0.5f);
        add(s, EMERGENCY, {emerg}, 2.0f);
    }
    // S11 attack, S12 emergency
    add(ATACA, WANDER, {nInter}, 0.5f);
    // The only target is the state itself, so this transition's weight becomes 1.
    add(EMERGENCY, EMERGENCY, {emerg}, 2.0f);

    // Must follow the last `add`: it overwrites the 0.5 and 2.0 given above, so changing those
    // numbers does not change the final weights, whereas adding a new target does.
    distribuiProbabilidades();
}

}  // namespace Crowd
