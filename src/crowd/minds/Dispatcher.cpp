/*
 * Drives one citizen's mind as a long-running coroutine. The loop reads the phase held by the
 * citizen's InteractionHandler and either runs a behaviour step, waits out an interaction that has
 * begun, or ends it on both sides. Each step feeds the mood to the gait and animator, then lets
 * BehaviorAI act, and BehaviorAI in turn sets the pause before the next step. A static list of
 * callbacks, shared by the whole class, lets handlers be told to stop their interactions. Because
 * a citizen or this component can vanish during a wait, pointers are fetched again after sleeping.
 */
#include "crowd/minds/Dispatcher.h"

#include <memory>

#include "crowd/minds/BehaviorAI.h"
#include "crowd/minds/InteractionHandler.h"
#include "crowd/population/CitizenFactory.h"
#include "crowd/population/Gait.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/WalkerAI.h"
#include "platform/animation/Animator.h"
#include "platform/base/Log.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {

wf::Routine Dispatcher::init() {
    // The routine belongs to the owner, so this component may go while it sleeps.
    const std::shared_ptr<wf::Liveness> life = liveness();
    isDispatcherActive = true;
    co_await wf::waitSeconds(1.0f);
    // Both tests are needed: the liveness token outlives this component, so it must be checked
    // before the member _owner is touched.
    while (life->alive && _owner) {
        GajoCitizen* o = _owner.get();
        InteractionHandler* h = BehaviorAI::handlerOf(o);
        // A citizen that is not VIVO, or has no handler yet, is polled once a frame; the routine
        // does not end, so it resumes if that changes.
        if (o->iEstado != GajoState::VIVO || !h) {
            co_await wf::nextFrame();
            continue;
        }
        switch (h->interactionState) {
            case InteractionState::NEPIA:
                co_await dispatch();
                co_await wf::nextFrame();
                break;
            case InteractionState::WANTS_TO_GET_LINK: {
                // InteractionHandler::start has already put the interaction's length, at least 2
                // seconds between two citizens, into dispatcherSpeed. The handler is looked up
                // again afterwards because it may have gone during the wait.
                co_await wf::waitSeconds(o->behavior->dispatcherSpeed);
                if (!life->alive) co_return;
                if (InteractionHandler* again = BehaviorAI::handlerOf(_owner.get()))
                    again->interactionState = InteractionState::IN_LINK;
                co_await wf::nextFrame();
                break;
            }
            case InteractionState::IN_LINK: {
                // The phase returns to NEPIA before anything is awaited, so the next pass runs a
                // normal step. The partner is stopped first, while this handler still refers to
                // it.
                h->interactionState = InteractionState::NEPIA;
                if (GajoCitizen* p = h->interactingPartner(); h->isInteracting && p)
                    p->stopInteraction();
                o->stopInteraction();
                co_await wf::waitSeconds(1.0f);
                co_await wf::nextFrame();
                break;
            }
            default:
                co_await wf::nextFrame();
                break;
        }
    }
}

wf::Routine Dispatcher::dispatch() {
    const std::shared_ptr<wf::Liveness> life = liveness();
    GajoCitizen* o = _owner.get();
    if (!o || !o->behavior) co_return;
    if (o->iEstado == GajoState::VIVO) {
        // Gait and arousal are updated before processBehavior, so the body shows the mood held
        // before this step rather than the one the step produces.
        overlaysLocomotionWithEmotion();
        if (WalkerAI* w = o->walker.get(); w && w->Animacao())
            w->Animacao()->setFloat("value_MoodArousal", o->behavior->psy->mood.y);
        o->behavior->processBehavior();
    }
    // Read after the step: the actions and interactions set it.
    const float pause = life->alive && _owner ? _owner->behavior->dispatcherSpeed : 0.0f;
    // The pause is zero when the step removed this component or its owner, which lets the caller
    // reach its own liveness check without delay.
    co_await wf::waitSeconds(pause);
}

// Picks by the signs of the mood, with zero counted as not positive. When x, y and z agree, y
// becomes exuberance; when x and z agree but y differs, y becomes relaxation. Mood (0.4, -0.2,
// 0.3) thus sets relaxation to -0.2 and leaves exuberance alone. When x and z differ, both keep
// their earlier values, and the gait is adjusted with those.
void Dispatcher::overlaysLocomotionWithEmotion() {
    GajoCitizen* o = _owner.get();
    if (!o || !o->behavior) return;
    BehaviorAI& mind = *o->behavior;
    const wf::Vec3 m = mind.psy->mood;
    const bool px = m.x > 0, py = m.y > 0, pz = m.z > 0;
    if ((px && py && pz) || (!px && !py && !pz))
        mind.exuberance = m.y;
    else if ((px && !py && pz) || (!px && py && !pz))
        mind.relaxation = m.y;
    if (WalkerAI* w = o->walker.get())
        if (Gait* g = w->getGait()) g->adjust(mind.exuberance, mind.relaxation);
}

// Recounts neighbours from zero with one pass over all citizens. The two counters are independent,
// so one citizen can raise both: with hitDistance 1 and proxemia 3, a neighbour at 1.5 counts in
// each but logs no collision.
void Dispatcher::hitTest() {
    GajoCitizen* o = _owner.get();
    if (o) {
        o->bNumNeighbours = 0;
        o->bInteractingNeighbours = 0;
    }
    for (auto& ref : CitizenFactory::listaGajos) {
        o = _owner.get();
        if (!o) {
            // Without an owner the component removes itself, and must return at once because its
            // members may no longer be used.
            gameObject().scene().destroy(*this);
            return;
        }
        GajoCitizen* g = ref.get();
        if (!g || g->id == o->id) continue;
        const float d = wf::Vec3::distance(o->position(), g->position());
        if (d < o->hitDistance) wf::Log::info("collision");
        if (d < o->hitDistance + 1) ++o->bInteractingNeighbours;
        if (d < o->proxemia) ++o->bNumNeighbours;
    }
}

void Dispatcher::setOwner(GajoCitizen* g) {
    _owner = g;
}

void Dispatcher::die() {
    _owner.reset();
    isDispatcherActive = false;
}

// The list is a function-local static, so it is built on first use and exists whenever the first
// subscriber arrives.
std::vector<std::pair<int, Dispatcher::StopInteractionHandler>>&
Dispatcher::requestStopInteraction() {
    static std::vector<std::pair<int, StopInteractionHandler>> list;
    return list;
}

void Dispatcher::PublishStopInteractionOfPartner(GajoCitizen* /*g1*/) {
    // Copy first: a handler may unsubscribe while the request is raised.
    auto handlers = requestStopInteraction();
    for (auto& [id, h] : handlers)
        if (h) h();
}

// Ids count up from 0 and are not reused, which leaves -1 free for callers to mean "not
// subscribed".
int Dispatcher::subscribeStopInteraction(StopInteractionHandler h) {
    static int next = 0;
    requestStopInteraction().emplace_back(next, std::move(h));
    return next++;
}

void Dispatcher::unsubscribeStopInteraction(int id) {
    auto& list = requestStopInteraction();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->first == id) {
            // Erasing invalidates the iterator, so the function returns immediately. An unknown id
            // falls through the loop and changes nothing.
            list.erase(it);
            return;
        }
}

void Dispatcher::describe(wf::TypeBuilder<Dispatcher>& t) {
    t.field("isDispatcherActive", &Dispatcher::isDispatcherActive)
        .field("lastActionPerformed", &Dispatcher::lastActionPerformed)
        .op("enable", &Dispatcher::enable)
        .op("disable", &Dispatcher::disable)
        .op("hitTest", &Dispatcher::hitTest)
        .routine("init", &Dispatcher::init)
        .routine("dispatch", &Dispatcher::dispatch);
}

}  // namespace Crowd
