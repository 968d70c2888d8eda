#pragma once
#include <memory>
#include <string>
#include <vector>

#include "crowd/minds/Sensor.h"

namespace Crowd {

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
