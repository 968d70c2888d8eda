#pragma once
#include <vector>

#include "crowd/population/ActorData.h"

namespace Crowd {

// The root of the population file: normally one configuration.
struct populationDB {
    std::vector<ActorData> list;
};

}  // namespace Crowd
