#pragma once
#include <string>
#include <vector>

#include "crowd/population/TrabalhadorData.h"
#include "platform/base/Math.h"

namespace Crowd {

// A population configuration as the file holds it.
struct ActorData {
    int quantidade = 0;
    std::vector<std::string> adults;
    std::vector<std::string> children;
    std::vector<wf::Vec3> anchors;
    int anchorRadius = 0;
    int anchorHeight = 0;
    std::vector<TrabalhadorData> worker;
};

}  // namespace Crowd
