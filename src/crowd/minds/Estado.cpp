/*
 * Gives behaviour states their transitions and turns the sensor conditions on those transitions
 * into text for dumps. Condition lists are held by shared pointer, so emptying one here is seen by
 * every other holder.
 */
#include "crowd/minds/Estado.h"

namespace Crowd {

// A value outside the enum yields an empty name; getCondicaoAsString still adds its comma.
std::string_view sensorName(Sensor s) {
    switch (s) {
        case Sensor::ht:
            return "ht";
        case Sensor::hu:
            return "hu";
        case Sensor::longe:
            return "longe";
        case Sensor::perto:
            return "perto";
        case Sensor::conhecido:
            return "conhecido";
        case Sensor::desconhecido:
            return "desconhecido";
        case Sensor::interact:
            return "interact";
        case Sensor::n_interact:
            return "n_interact";
        case Sensor::emergency:
            return "emergency";
    }
    return {};
}

std::string Estado::Transicao::getCondicaoAsString() const {
    std::string out;
    if (!condicao) return out;
    for (Sensor s : *condicao) {
        out += sensorName(s);
        out += ',';
    }
    return out;
}

std::string Estado::Transicao::condicaoConcatenada() const {
    std::string out;
    if (!condicao) return out;
    for (Sensor s : *condicao) out += sensorName(s);
    return out;
}

// Empties the list itself rather than dropping the pointer, so a template and its copies all lose
// the condition.
void Estado::Transicao::die() {
    if (condicao) condicao->clear();
}

void Estado::addTransition(int destino, Condicao condicao, float probab) {
    transicoes.emplace_back(destino, std::move(condicao), probab);
}

// Reaches the shared condition lists through each transition, so call it only when no other holder
// needs them.
void Estado::die() {
    for (auto& t : transicoes) t.die();
    transicoes.clear();
    transicoes.shrink_to_fit();
}

}  // namespace Crowd
