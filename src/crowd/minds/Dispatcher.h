#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"
#include "platform/time/Routine.h"

namespace Crowd {

class GajoCitizen;

// Runs a citizen's mind: one behaviour step and then the pause the step chose, or the timed
// phases of an interaction between two citizens.
class Dispatcher : public wf::Component {
public:
    using StopInteractionHandler = std::function<void()>;

    wf::Ref<GajoCitizen> _owner;
    bool isDispatcherActive = false;
    int lastActionPerformed = -1;

    // The main loop; started on the owner (so stopping the owner's routines stops it). It ends
    // once the owner is gone or this component is destroyed.
    wf::Routine init();
    // One behaviour step, then a wait of the step's `dispatcherSpeed`.
    wf::Routine dispatch();
    void overlaysLocomotionWithEmotion();
    void hitTest();
    void enable() { isDispatcherActive = true; }
    void disable() { isDispatcherActive = false; }
    bool isActive() const { return isDispatcherActive; }
    void setOwner(GajoCitizen* g);
    void die();

    // The class-wide stop request; nothing in the game publishes it yet.
    static void PublishStopInteractionOfPartner(GajoCitizen* g1);
    static int subscribeStopInteraction(StopInteractionHandler h);
    static void unsubscribeStopInteraction(int id);

    static void describe(wf::TypeBuilder<Dispatcher>& t);

private:
    static std::vector<std::pair<int, StopInteractionHandler>>& requestStopInteraction();
};

}  // namespace Crowd
