#pragma once
#include <memory>
#include <string>
#include <vector>

#include "crowd/minds/Sensor.h"

namespace Crowd {

// The thirteen behaviour states of the general template, by the number each has in the template
// and in every agent's chain ("S0-Repouso" is 0, "S12-Emergency" is 12). Chains keep plain ints
// (a chain may hold states the template does not know), so these convert to int freely.
namespace Behaviour {
enum State : int {
    REPOUSO = 0,
    MOVE_MATE = 1,
    MOVE_PREY = 2,
    WANDER = 3,
    QUER_MATE = 4,
    INTERACT_MATE_CONHECIDO = 5,
    INTERACT_MATE_DESCONHECIDO = 6,
    MATE = 7,
    QUER_ATACAR = 8,
    INTERACT_PREY_CONHECIDO = 9,
    INTERACT_PREY_DESCONHECIDO = 10,
    ATACA = 11,
    EMERGENCY = 12,
};
inline constexpr int kCount = 13;
}  // namespace Behaviour

// One behaviour state of a template or of an agent's chain, with its outgoing transitions.
class Estado {
public:
    // Condition lists are shared: the template and every agent's copy point at the same list.
    using Condicao = std::shared_ptr<std::vector<Sensor>>;

    class Transicao {
    public:
        Transicao() = default;
        Transicao(int destino, Condicao condicao, float probabilidade)
            : destino(destino), condicao(std::move(condicao)), probabilidade(probabilidade) {}

        int destino = 0;
        Condicao condicao;
        float probabilidade = 0.0f;
        int numTimesPerfomed = 0;

        // "ht,longe," for [ht, longe]; "" for an empty list.
        std::string getCondicaoAsString() const;
        // Sensor names with no separator ("htlonge"), as the diagnostic dumps print them.
        std::string condicaoConcatenada() const;
        void die();
    };

    Estado() = default;

    int id = -1;
    Tipo tipo = Tipo::performativo;
    std::string titulo;
    std::vector<Transicao> transicoes;

    void addTransition(int destino, Condicao condicao, float probab);
    void die();
};

}  // namespace Crowd
