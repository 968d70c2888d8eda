#include "crowd/population/CitizenFactory.h"

#include "crowd/population/GajoCitizen.h"

namespace Crowd {

int CitizenFactory::getIndexGajo(const GajoCitizen* g1) {
    return g1 ? getIndexGajo(g1->id) : -1;
}

int CitizenFactory::getIndexGajo(int index) {
    for (size_t i = 0; i < listaGajos.size(); ++i)
        if (GajoCitizen* g = listaGajos[i].get(); g && g->id == index) return static_cast<int>(i);
    return -1;
}

}  // namespace Crowd
