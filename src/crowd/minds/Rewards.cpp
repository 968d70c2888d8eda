/*
 * Scores one behaviour step from motivation, urgency and a carried bonus. `mot` and `urg` both
 * branch on the type of the last remembered interaction, and `calculatesAppraisal` weighs and adds
 * them. `determinesBonusReward` leaves its value in the parent, where the next appraisal uses it
 * up. After `die` the parent pointer is null, and these methods dereference it, so none of them
 * but `die` may be called.
 */
#include "crowd/minds/Rewards.h"

#include <algorithm>
#include <cmath>

#include "crowd/minds/Actions.h"
#include "crowd/minds/BehaviorAI.h"
#include "crowd/minds/InteractionHandler.h"
#include "crowd/minds/Metabolism.h"
#include "crowd/population/GajoCitizen.h"

namespace Crowd {

Rewards::Rewards(BehaviorAI& parent) : _parent(&parent), _interaction(parent.Interacao()) {}

float Rewards::calculatesAppraisal() {
    // `mot` can trigger a trade or mating attempt, so `urg` reads the needs only after that has
    // happened.
    _mot = mot();
    _urg = urg();
    // A bonus of 1 with urgency 0.5 and motivation 0.4 gives 1 + 0.125 + 0.1 = 1.225. Cleared
    // right afterwards, the bonus counts once.
    rTotal = _parent->sucessoAccaoAnterior + (uWeight * _urg + mWeight * _mot);
    _parent->sucessoAccaoAnterior = 0.0f;
    return rTotal;
}

float Rewards::mot() {
    InteractionHandler* h = _parent->Interacao();
    if (!h) return 0.0f;
    MemoryOfRelationships& m = h->Memoria;
    float v = 0.0f;
    switch (m.typeOfInteraction) {
        case TypeRelationship::TRADE: {
            if (m.ganhoTradingOrSocializing == 0.0f && h->isInteracting && h->interactingPartner())
                _parent->actions->negoceia(h->interactingPartner(), false);
            // Read again because the call above may have filled it in. A gain of 5 gives (1 - 0.2)
            // * 0.85 = 0.68; gains below 1 turn negative and clamp to 0.
            const float gain = m.ganhoTradingOrSocializing;
            v = gain == 0.0f ? 0.0f : (1.0f - 1.0f / gain) * 0.85f;
            break;
        }
        case TypeRelationship::SOCIAL: {
            if (m.ganhoTradingOrSocializing == 0.0f && h->isInteracting && h->interactingPartner())
                _parent->actions->attemptMate(h->interactingPartner(), false);
            const Metabolism* met = _parent->owner()->metabolism.get();
            const float c = m.isCooperativeInteractionC ? 1.0f : 0.0f;
            const float ratio = met ? std::max(met->connectedness, 0.0f) /
                                          met->connectednessLevelForSuccessThreshold
                                    : 0.0f;
            // Zero to a positive power is 0, and zero to the power 0 is 1. So this is 1 after a
            // cooperative interaction with connectedness above 0, and 0 otherwise.
            v = c * (1.0f - std::pow(0.0f, ratio));
            break;
        }
        case TypeRelationship::VOID:
            // A distance of 4 gives 0.25; anything from 1 down to 0 ends up as 1.
            v = 1.0f / _parent->distanciaObjectivo;
            break;
        default:
            v = 0.0f;
    }
    // A goal distance of 0 gives +inf here, which clamps to 1.
    if (std::isnan(v)) return 0.0f;
    return std::clamp(v, 0.0f, 1.0f);
}

// Urgency falls as a need is filled relative to its threshold. For a trade, an energy ratio of 1
// gives 0.5, and ratios of 0.5 or less reach the cap of 1. With no interaction type the two needs
// share the scale, each adding 0.25 at its threshold.
float Rewards::urg() {
    InteractionHandler* h = _parent->Interacao();
    const Metabolism* met = _parent->owner()->metabolism.get();
    if (!h || !met) return 0.0f;
    const float e = std::max(met->energy, 0.0f) / met->gajoFomeEnergyThereshold;
    const float c = std::max(met->connectedness, 0.0f) / met->connectednessLevelForSuccessThreshold;
    float v = 0.0f;
    switch (h->Memoria.typeOfInteraction) {
        case TypeRelationship::TRADE:
            v = 2.0f * std::pow(2.0f, -2.0f * e);
            break;
        case TypeRelationship::SOCIAL:
            v = 2.0f * std::pow(2.0f, -2.0f * c);
            break;
        case TypeRelationship::VOID:
            v = std::pow(2.0f, -2.0f * c) + std::pow(2.0f, -2.0f * e);
            break;
        default:
            v = 0.0f;
    }
    return std::min(v, 1.0f);
}

// A positive value is kept whatever the action. The proximity tests therefore matter only for zero
// or negative ones: -1 for wandering near a mate is kept, while elsewhere it becomes 0.
void Rewards::determinesBonusReward(int action, float value) {
    _parent->sucessoAccaoAnterior = 0.0f;
    using namespace Behaviour;
    if (((action == MOVE_PREY || action == WANDER) && _parent->bPertoPrey) ||
        (_parent->bPertoMate && (action == MOVE_MATE || action == WANDER)) || value > 0.0f)
        _parent->sucessoAccaoAnterior = value;
}

void Rewards::die() {
    _parent = nullptr;
    _interaction = nullptr;
}

}  // namespace Crowd
