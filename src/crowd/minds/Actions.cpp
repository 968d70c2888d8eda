/*
 * Carries out a citizen's actions: walking, wandering, trading, feeding from a worker and mating.
 * An action typically records itself in whatAmIDoing, steers through the walker's target, and
 * adjusts metabolism energy or the behavior's dispatcherSpeed. Encounters also write their outcome
 * into both sides' Memoria and animations. The returned float is a small score, except for
 * feeding, which returns the amount eaten. After die() the owner is gone and the actions that work
 * on it return early.
 */
#include "crowd/minds/Actions.h"

#include <cmath>

#include "crowd/minds/BehaviorAI.h"
#include "crowd/minds/InteractionHandler.h"
#include "crowd/minds/Metabolism.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/GajoWorker.h"
#include "crowd/population/Global.h"
#include "crowd/population/Navigation.h"
#include "crowd/population/WalkerAI.h"
#include "platform/animation/Animator.h"

namespace Crowd {
namespace {
using What = Actions::TypeOfActionBeingPerformed;

// Null when any link is missing, which includes a citizen whose Actions has died, so callers test
// the result.
InteractionAnimations* animationsOf(GajoCitizen* g) {
    return g && g->behavior && g->behavior->actions ? g->behavior->actions->myanimations.get()
                                                    : nullptr;
}
void enableAnimator(GajoCitizen* g) {
    if (WalkerAI* w = g->walker.get(); w && w->Animacao()) w->Animacao()->setEnabled(true);
}
void setTarget(GajoCitizen* g, wf::Vec3 p) {
    if (WalkerAI* w = g->walker.get()) w->setTarget(p);
}
}  // namespace

Actions::Actions(GajoCitizen* owner)
    : _owner(owner), myanimations(std::make_unique<InteractionAnimations>(owner)) {}

Actions::~Actions() = default;

// Sets the citizen's own state for every action, but copies only the five listed ones to Global.
// For a tracked citizen, Global therefore still shows ATACA after the outcome ATACA_COOPERA is
// recorded.
void Actions::record(GajoCitizen* g, TypeOfActionBeingPerformed what) {
    if (!g) return;
    g->whatAmIDoing = what;
    const bool mirrored = what == What::MOVE || what == What::WANDER || what == What::ATACA ||
                          what == What::REPRODUZ || what == What::COME_PRODUTOR;
    if (mirrored && g->id == Global::whoIsBeingTracked) Global::whatAmIDoing = what;
}

float Actions::move(wf::Vec3 point) {
    return makeMovement(point);
}

// Heads for where the citizen stands now; the position is read once and not followed afterwards.
float Actions::move(GajoCitizen* citizen) {
    if (citizen) makeMovement(citizen->position());
    return 0.0f;
}

float Actions::makeMovement(wf::Vec3 p) {
    GajoCitizen* o = _owner.get();
    if (!o) return 0.0f;
    record(o, What::MOVE);
    // A goal within about 0.00001 of the world origin counts as no goal and turns into wandering.
    if (p.sqrMagnitude() < 9.9999994e-11f) {
        wander();
        return 0.0f;
    }
    setTarget(o, p);
    o->metabolism->energy -= o->priceMovement;
    const wf::Vec3 mood = o->behavior->psy->mood;
    if (Navigation* n = o->walker ? o->walker->getNavigation() : nullptr) {
        // Running needs all three mood conditions at once: (-0.6, 0.6, -0.6) runs, while (-0.6,
        // 0.6, 0) walks.
        if (mood.x < -0.5f && mood.y > 0.5f && mood.z < -0.5f)
            n->startRunning();
        else
            n->startWalking();
    }
    o->behavior->dispatcherSpeed = 1.0f;
    return 0.0f;
}

// When there is a usable goal this goes through makeMovement, which charges priceMovement itself
// and leaves MOVE as the recorded action. The lines after that call then override its gait and
// dispatcherSpeed.
float Actions::wander() {
    GajoCitizen* o = _owner.get();
    if (!o) return -0.01f;
    record(o, What::WANDER);
    WalkerAI* w = o->walker.get();
    Navigation* n = w ? w->getNavigation() : nullptr;
    // Asks for the next goal before arriving: with RAIO at 2, from 30 units away. This must come
    // before preferedPosition is used below.
    if (w && n && wf::Vec3::distance(o->position(), w->preferedPosition) < 15.0f * n->RAIO)
        w->getNextGoalPoint();
    if (w) {
        w->setTarget(w->preferedPosition);
        // A zero goal would send makeMovement back here; stay put instead.
        if (w->preferedPosition.sqrMagnitude() < 9.9999994e-11f)
            w->setTarget(o->position());
        else
            makeMovement(w->preferedPosition);
    }
    // Comes after makeMovement so that a wandering citizen walks even if its mood made it run.
    if (n) n->startWalking();
    o->metabolism->energy -= o->priceMovement;
    o->behavior->dispatcherSpeed = 5.0f;
    return -0.01f;
}

// Approaches the other citizen and, if both are VIVO, settles the encounter by a real trade: a
// positive score from negoceia is a win for both, zero a loss. The attack price is paid even when
// no trade took place.
float Actions::ataca(GajoCitizen* prey) {
    GajoCitizen* o = _owner.get();
    if (!o || !prey) return 0.0f;
    record(o, What::ATACA);
    setTarget(o, prey->position());
    float result = 0.0f;
    if (prey->iEstado == GajoState::VIVO && o->iEstado == GajoState::VIVO) {
        InteractionHandler* mine = BehaviorAI::handlerOf(o);
        InteractionHandler* theirs = BehaviorAI::handlerOf(prey);
        if (prey->anim && mine && theirs) {
            mine->isInteracting = true;
            theirs->isInteracting = true;
            record(prey, What::ATACA_COOPERA);
            // Passing true moves the goods here, before the outcome is judged.
            result = negoceia(prey, true);
            InteractionAnimations* preyAnim = animationsOf(prey);
            if (result > 0.0f) {
                myanimations->set(MyState::ATACK_YESinitiative_WIN);
                if (preyAnim) preyAnim->set(MyState::ATACK_NOinitiative_WIN);
                record(o, What::ATACA_COOPERA);
                enableAnimator(o);
                // Replaces the target set on approach with the owner's own position, so it stops
                // where it is.
                setTarget(o, o->position());
                mine->Memoria.isCooperativeInteractionC = true;
                theirs->Memoria.isCooperativeInteractionC = true;
            } else {
                myanimations->set(MyState::ATACK_YESinitiative_LOSE);
                if (preyAnim) preyAnim->set(MyState::ATACK_NOinitiative_LOSE);
                record(o, What::ATACA_NAOCOOPERA);
                mine->Memoria.isCooperativeInteractionC = false;
                theirs->Memoria.isCooperativeInteractionC = false;
            }
            // The second argument falls as relaxation rises: 10 at relaxation 0, 7.5 at 1.
            o->startInteraction(prey, 10.0f - 2.5f * o->behavior->relaxation);
        }
        myanimations->anima();
        if (InteractionAnimations* preyAnim = animationsOf(prey)) preyAnim->anima();
    }
    o->metabolism->energy -= o->priceAttack;
    return result;
}

// Matches goods the owner can spare with goods the other can spare and swaps equal amounts. With
// isTradingForReal false the stocks stay untouched, but the gain is still written to both Memoria.
float Actions::negoceia(GajoCitizen* prey, bool isTradingForReal) {
    GajoCitizen* o = _owner.get();
    if (!o || !prey || !o->metabolism || !prey->metabolism) return 0.0f;
    auto& ci = o->metabolism->chemicals;
    auto& cj = prey->metabolism->chemicals;
    // Each side keeps a quarter of its threshold back and offers only what lies above it.
    const float ti = o->metabolism->gajoFomeEnergyThereshold / 4.0f;
    const float tj = prey->metabolism->gajoFomeEnergyThereshold / 4.0f;

    PotencialNegocio offers[3];
    int filled = 0;
    // With gajoFomeEnergyThereshold at 40, ti is 10 and a stock of 25 offers 15. A stock of -1 on
    // either side rules the good out, as does a receiver already at 1000 or more.
    for (int i = 0; i < 3; ++i)
        if (ci[i] != -1.0f && cj[i] != -1.0f && cj[i] < 1000.0f && ci[i] > ti) {
            offers[filled].index_I = static_cast<float>(i);
            offers[filled].quantidade_I = ci[i] - ti;
            offers[filled].index_J = -1.0f;
            offers[filled].quantidade_J = 0.0f;
            ++filled;
        }
    for (int j = 0; j < 3; ++j)
        if (ci[j] != -1.0f && ci[j] < 1000.0f && cj[j] != -1.0f && cj[j] > tj)
            for (auto& r : offers)
                if (r.index_J == -1.0f) {
                    r.index_J = static_cast<float>(j);
                    r.quantidade_J = cj[j] - tj;
                }

    float sum = 0.0f;
    for (auto& r : offers) {
        if (r.index_I == -1.0f || r.index_J == -1.0f) break;
        // The smaller offer limits the swap, in whole units: 7.8 against 5.4 trades 5.
        const float q = std::trunc(std::min(r.quantidade_I, r.quantidade_J));
        if (isTradingForReal) {
            const int i = static_cast<int>(r.index_I), j = static_cast<int>(r.index_J);
            // What one side gains the other gives up, so the swap creates no goods.
            ci[j] += q;
            cj[i] += q;
            ci[i] -= q;
            cj[j] -= q;
        }
        sum += q;
    }
    if (InteractionHandler* h = BehaviorAI::handlerOf(o))
        h->Memoria.ganhoTradingOrSocializing = sum;
    if (InteractionHandler* h = BehaviorAI::handlerOf(prey))
        h->Memoria.ganhoTradingOrSocializing = sum;
    // Rises towards 1 without reaching it as the trade grows: 4 units score 0.75. A single unit
    // scores 0, which ataca treats as a loss, and the test also keeps an empty trade from dividing
    // by zero.
    return sum >= 1.0f ? 1.0f - 1.0f / sum : 0.0f;
}

// COME_PRODUTOR is recorded even when there is no worker to eat from.
float Actions::ataca(GajoWorker* produtor) {
    record(_owner.get(), What::COME_PRODUTOR);
    return produtor ? comeProdutor(produtor) : 0.0f;
}

// Feeds the owner from the worker's stock, changing both in place, and returns the total added to
// the owner.
float Actions::comeProdutor(GajoWorker* produtor) {
    GajoCitizen* o = _owner.get();
    if (!o || !produtor) return 0.0f;
    myanimations->anima();
    produtor->startInteraction(o);
    o->startInteraction(produtor, 0.05f);

    auto& mine = o->metabolism->chemicals;
    auto& food = produtor->chemicals();
    float total = 0.0f, before = 0.0f, last = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A slot at -1 is neither fed nor counted in the sum of earlier stock.
        if (mine[i] == -1.0f) continue;
        before += mine[i];
        // Slots are shifted by one: 0 is fed from the worker's 1, 1 from 2, and 2 from 0.
        float& a = food[(i + 1) % 3];
        float amount;
        if (a > 10.0f) {
            a = a - 10.0f;
            amount = a;
        } else {
            amount = a;
            a = 0.0f;
        }
        mine[i] += amount;
        total += amount;
        last = amount;
    }
    o->behavior->dispatcherSpeed = 12.0f;
    enableAnimator(o);
    // The remembered gain is the last slot's amount relative to the stock held before eating: 5 on
    // top of 20 gives 0.25. With nothing held, 0.01 is the divisor instead, so 5 gives 500.
    if (InteractionHandler* h = BehaviorAI::handlerOf(o))
        h->Memoria.ganhoTradingOrSocializing = before <= 0.0f ? last / 0.01f : last / before;
    return total;
}

// The mate's connectedness alone decides the outcome; the owner's is not tested. Returns 1 when
// accepted and 0 when refused or when the two cannot interact.
float Actions::attemptMate(GajoCitizen* mate, bool isSocializingForReal) {
    GajoCitizen* o = _owner.get();
    if (!o) return 0.0f;
    record(o, What::ATTEMPT_MATE);
    float result = 0.0f;
    if (mate && mate->iEstado == GajoState::VIVO && o->iEstado == GajoState::VIVO &&
        mate->behavior && mate->metabolism) {
        record(mate, What::ATTEMPT_MATE);
        InteractionHandler* mine = BehaviorAI::handlerOf(o);
        InteractionHandler* theirs = BehaviorAI::handlerOf(mate);
        InteractionAnimations* mateAnim = animationsOf(mate);
        Metabolism& mm = *mate->metabolism;
        // With a threshold of 3 the mate accepts below 6 and refuses from 6 on.
        if (mm.connectedness < 2.0f * mm.connectednessLevelForSuccessThreshold) {
            myanimations->set(MyState::MATE_YESinitiative_WIN);
            if (mate->anim && mateAnim) mateAnim->set(MyState::MATE_NOinitiative_WIN);
            record(o, What::ATTEMPT_MATE_COOPERA);
            record(mate, What::ATTEMPT_MATE_COOPERA);
            mine->Memoria.isCooperativeInteractionC = true;
            theirs->Memoria.isCooperativeInteractionC = true;
            o->startInteraction(mate, 5.0f - 2.5f * o->behavior->relaxation);
            mine->isInteracting = true;
            theirs->isInteracting = true;
            o->behavior->dispatcherSpeed = 2.5f;
            if (isSocializingForReal) {
                // Runs after the outcome is recorded, so the owner ends up as REPRODUZ with
                // dispatcherSpeed 2 instead of 2.5, and pays 5 energy.
                reproduz();
                o->metabolism->connectedness += o->metabolism->boostConnectednessWithEncounters;
                mm.connectedness += mm.boostConnectednessWithEncounters;
            }
            result = 1.0f;
        } else {
            myanimations->set(MyState::MATE_YESinitiative_LOSE);
            if (mate->anim && mateAnim) mateAnim->set(MyState::MATE_NOinitiative_LOSE);
            record(o, What::ATTEMPT_MATE_NAOCOOPERA);
            record(mate, What::ATTEMPT_MATE_NAOCOOPERA);
            mine->Memoria.isCooperativeInteractionC = false;
            theirs->Memoria.isCooperativeInteractionC = false;
            mine->isInteracting = false;
            theirs->isInteracting = false;
        }
        setTarget(o, o->position());
        enableAnimator(o);
    }
    // Called after the outcome is in Memoria, and also when either side is not VIVO.
    if (mate && mate->behavior) mate->behavior->registaMemoria();
    return result;
}

float Actions::reproduz() {
    GajoCitizen* o = _owner.get();
    if (!o) return 0.0f;
    record(o, What::REPRODUZ);
    o->metabolism->energy -= 5.0f;
    o->behavior->dispatcherSpeed = 2.0f;
    enableAnimator(o);
    return 0.0f;
}

// Works on the citizen passed in, not on _owner, and changes neither its recorded action nor its
// dispatcherSpeed.
float Actions::moveToMate(GajoCitizen* owner, wf::GameObject* obj) {
    if (!owner || !obj) return 0.01f;
    setTarget(owner, obj->transform().position());
    owner->metabolism->energy -= owner->priceMovement;
    return 0.01f;
}

// Drops both together because the actions use myanimations unchecked once they have found an
// owner; clearing only the animations would break them.
void Actions::die() {
    _owner.reset();
    myanimations.reset();
}

}  // namespace Crowd
