#pragma once
#include <optional>
#include <string>

#include "platform/base/Math.h"

namespace Crowd {

// One worker definition as the population file holds it. An absent name is no element.
struct TrabalhadorData {
    int tipo = 0;
    int count = 0;
    std::optional<std::string> nome;
    wf::Vec3 posicao{};
    float raioAtracao = 0.0f;
    std::optional<std::string> animacao;
    wf::Vec3 delivery{};
    float freedom = 0.0f;
    std::optional<std::string> animacao2;
};

}  // namespace Crowd
