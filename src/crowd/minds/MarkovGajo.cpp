/*
 * Chooses an agent's next behaviour and adjusts its chain by reward. The constructor copies the
 * template's states into the agent's own list while sharing their condition lists. A choice
 * filters the transitions of the shared template by the sensor flags in BehaviorAI and takes the
 * heaviest; a reward then changes weights in the agent's own list. The two are tied together by
 * previousState and currentState, so a reward belongs after the choice it judges.
 */
#include "crowd/minds/MarkovGajo.h"

#include "crowd/minds/BehaviorAI.h"
#include "crowd/minds/MarkovTemplate.h"
#include "crowd/population/Global.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"

namespace Crowd {

// The parent is kept as a raw pointer and read without a null check by the sensor tests, so it
// must outlive the choices made here.
MarkovGajo::MarkovGajo(BehaviorAI* parent) : parent(parent) {
    const auto& tpl = MarkovTemplate::stateList();
    stateList.reserve(tpl.size());
    for (const Estado& e : tpl) {
        Estado copy;
        copy.id = e.id;
        copy.tipo = e.tipo;
        copy.titulo = e.titulo;
        copy.transicoes.reserve(e.transicoes.size());
        // Execution counters are not copied; each new transition starts at 0.
        for (const auto& t : e.transicoes)
            copy.transicoes.emplace_back(t.destino, t.condicao, t.probabilidade);  // shared list
        stateList.push_back(std::move(copy));
    }
}

// Being near something counts as far when the agent has no drive towards it. Without producers, a
// mate nearby and bHeat false still gives true, while bHeat true gives false. Producers add a
// third kind of target with its own table.
bool MarkovGajo::longeHolds() const {
    const BehaviorAI& p = *parent;
    const bool m = p.bPertoMate, pr = p.bPertoPrey, heat = p.bHeat, fome = p.bFome;
    if (!Global::hasProdutores) {
        if (m && pr) return false;
        if (m) return !heat;
        if (pr) return !fome;
        return true;
    }
    const bool r = p.bPertoProdutor;
    if (m && pr) return r ? false : !fome;
    if (m) return r ? true : !heat;
    if (pr || r) return !fome;
    return true;
}

// Not the opposite of longeHolds, so do not derive one from the other: with no producers, a mate
// nearby and neither heat nor hunger, both hold.
bool MarkovGajo::pertoHolds() const {
    const BehaviorAI& p = *parent;
    const bool m = p.bPertoMate, pr = p.bPertoPrey, heat = p.bHeat, fome = p.bFome;
    if (!Global::hasProdutores) {
        if (m && pr) return true;
        if (m) return !fome;
        if (pr) return !heat;
        return false;
    }
    const bool r = p.bPertoProdutor;
    if (m && pr) return true;
    if (m) return r ? true : !fome;
    if (pr && r) return !heat;
    if (pr || r) return !heat || fome;
    return true;
}

// All listed sensors must hold, and the first failure ends the test. An empty list therefore
// passes.
bool MarkovGajo::conditionHolds(const std::vector<Sensor>& condicao) const {
    const BehaviorAI& p = *parent;
    for (Sensor s : condicao) {
        bool ok = true;
        switch (s) {
            case Sensor::ht:
                ok = p.bHeat;
                break;
            case Sensor::hu:
                ok = p.bFome;
                break;
            case Sensor::longe:
                ok = longeHolds();
                break;
            case Sensor::perto:
                ok = pertoHolds();
                break;
            case Sensor::conhecido:
                ok = p.bConhecido;
                break;
            case Sensor::desconhecido:
                ok = p.bDesconhecido;
                break;
            case Sensor::interact:
                ok = p.bInteract;
                break;
            case Sensor::n_interact:
                ok = p.bNInteract;
                break;
            case Sensor::emergency:
                ok = p.bEmergency;
                break;
            default:
                break;  // values above 8 neither pass nor fail
        }
        if (!ok) return false;
    }
    return true;
}

int MarkovGajo::processMarkovChoice() {
    auto& tpl = MarkovTemplate::stateList();
    Estado* state = nullptr;
    for (auto& e : tpl)
        if (e.id == currentState) state = &e;  // the last match
    // An id the template does not know leaves the state as it is.
    if (!state) return currentState;

    Estado::Transicao* pick = nullptr;
    bool anyCandidate = false;
    float best = 0.0f;
    for (auto& t : state->transicoes) {
        // A transition with no condition list is always a candidate.
        if (t.condicao && !conditionHolds(*t.condicao)) continue;
        anyCandidate = true;
        const float w = t.probabilidade;
        // The greatest weight wins outright; this is not a draw in proportion to weight. With 0.3,
        // 0.6 and 0.6, the second replaces the first, and the third replaces the second only if
        // the draw is 5 or more. As best starts at 0, a zero-weight transition can be taken only
        // through such a draw.
        if (w > best) {
            pick = &t;
            best = w;
        } else if (w == best) {
            if (wf::Random::range(0, 10) >= 5) pick = &t;
        }
    }
    // Resting this way leaves previousState and the counters alone, as no transition was
    // performed.
    if (!anyCandidate || !pick) {  // nowhere to go: rest
        currentState = Behaviour::REPOUSO;
        return currentState;
    }
    // Saved before currentState is overwritten, since updatesChain identifies the rewarded
    // transition by this pair.
    previousState = currentState;
    currentState = pick->destino;
    // The count lives in the template, so familiarity reflects every agent that took this
    // transition.
    pick->numTimesPerfomed += 1;
    familiaridadeComEstadoMarkov = pick->numTimesPerfomed;
    return currentState;
}

// Raises the transition just taken, up to 1, and takes the same total from transitions of other
// states that lead to the same destination. A reward of 0.2 with four rivals costs each 0.05, and
// none drops below 0.
void MarkovGajo::updatesChain(float reward) {
    struct Rival {
        int state, index;
    };
    // Rivals are gathered first because each one's share depends on how many there are. Indices
    // are stored so the weights can be found again in the second pass.
    std::vector<Rival> rivals;
    for (auto& e : stateList) {
        for (size_t i = 0; i < e.transicoes.size(); ++i) {
            auto& t = e.transicoes[i];
            if (e.id == previousState && t.destino == currentState) {
                t.probabilidade += reward;
                if (t.probabilidade > 1.0f) t.probabilidade = 1.0f;
                break;
            }
            if (t.destino == currentState) rivals.push_back({e.id, static_cast<int>(i)});
        }
    }
    if (rivals.empty()) return;
    const float share = reward / static_cast<float>(rivals.size());
    for (const Rival& r : rivals) {
        if (r.state == -1 || r.index == -1) continue;
        // Rivals are found by position = id; a list whose ids drifted from their positions
        // (after addState) is skipped there rather than read out of bounds.
        if (r.state < 0 || r.state >= static_cast<int>(stateList.size())) continue;
        auto& ts = stateList[r.state].transicoes;
        if (r.index >= static_cast<int>(ts.size())) continue;
        float& w = ts[r.index].probabilidade;
        w -= share;
        if (w < 0.0f) w = 0.0f;
    }
}

// Prints the shared template, so the output does not show the weights this agent has learned.
void MarkovGajo::showInternalMarkov() const {
    wf::Log::info("---------------Inicio---------------------------------------");
    for (const auto& e : MarkovTemplate::stateList())
        for (const auto& t : e.transicoes)
            wf::Log::info("Markov Gajo " + std::to_string(e.id) + " " + std::to_string(t.destino) +
                          " " + t.condicaoConcatenada());
    wf::Log::info("---------------Carregou---------------------------------------");
}

// No choice may be made afterwards, because the sensor tests read through parent.
void MarkovGajo::die() {
    parent = nullptr;
    // The condition lists are the template's; only this agent's own lists go.
    for (auto& e : stateList) e.transicoes.clear();
    stateList.clear();
}

}  // namespace Crowd
