/*
 * Steps one state machine per controller layer and turns the playing clips into motion for the
 * body. update() visits the layers in index order; stepLayer() announces the default state once,
 * carries out a stored play or fade request, advances time and may take a transition, and
 * moveBody() then offers or applies the motion. The parameter, layer and behaviour arrays follow
 * the order of the bound controller's own lists, so one index serves both sides, and bind()
 * rebuilds all of them together. Callbacks run in the middle of a step, so a controller change
 * made there is only queued and takes effect once the layers are done.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

bool AnimatorStateInfo::isName(std::string_view name) const {
    // Either form of the name matches: "Base Layer.WalkBack" and "WalkBack" both fit the same
    // state. Info that is not valid matches no name.
    int h = Animator::stringToHash(name);
    return valid() && (h == fullPathHash || h == shortNameHash);
}

Animator::Animator() = default;

Animator::~Animator() {
    if (system_) system_->remove(*this);
}

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller_)
        .field("overrideController", &Animator::override_)
        .field("applyRootMotion", &Animator::applyRootMotion_)
        .field("speed", &Animator::speed_)
        .op("rebind", &Animator::rebind);
}

void Animator::awake() {
    bind();
}

void Animator::onEnable() {
    // The check on system_ avoids adding the same Animator twice. Without an AnimationSystem in
    // the engine it stays unregistered and advances only when update() is called directly.
    if (!system_)
        if (auto* s = gameObject().scene().engine().system<AnimationSystem>()) s->add(*this);
}

void Animator::onDisable() {
    if (system_) system_->remove(*this);
}

void Animator::setController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    // The override has to go, because bind() prefers override_'s base controller over controller_.
    override_.reset();
    // bind() clears layers_ and behaviours_, and the running step and its callbacks hold
    // references into both, so during an update it has to wait.
    if (updating_)
        rebindQueued_ = true;
    else
        bind();
}

void Animator::setController(std::shared_ptr<ClipOverrides> controller) {
    override_ = std::move(controller);
    // With a null override controller_ keeps its value, so the Animator falls back to the base
    // controller it had before.
    if (override_) controller_ = override_->controller;
    if (updating_)
        rebindQueued_ = true;
    else
        bind();
}

// Starts the controller from scratch. Pending requests and running fades are dropped without exit
// callbacks; attached behaviours, listeners and the set of warnings already given are kept, as
// they go by hash and not by index.
void Animator::bind() {
    bound_ = override_ ? override_->controller : controller_;
    params_.clear();
    layers_.clear();
    behaviours_.clear();
    // With no controller the arrays stay empty, so layerCount() is 0 and the range checks
    // elsewhere turn every layer away.
    if (!bound_) return;
    for (auto& p : bound_->parameters)
        params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (auto& l : bound_->layers) {
        // A fresh LayerRun has entered == false, which makes the next update announce the default
        // state.
        LayerRun run;
        run.state = l.defaultState;
        run.weight = l.defaultWeight;
        layers_.push_back(run);
        // Each state gets a list, even an empty one, because notify() indexes by state without a
        // check. Names for which create() returns null add nothing.
        auto& perState = behaviours_.emplace_back(l.states.size());
        for (size_t s = 0; s < l.states.size(); ++s)
            for (auto& name : l.states[s].behaviours)
                if (auto b = StateBehaviour::create(name)) perState[s].push_back(std::move(b));
    }
}

void Animator::rebind() {
    if (updating_)
        rebindQueued_ = true;
    else
        bind();
}

// --- parameters -----------------------------------------------------------------------------

int Animator::param(int id, AnimatorParameterType type, const char* op) const {
    // Turns a hash into an index valid for both params_ and bound_->parameters, after checking the
    // type the caller needs.
    int i = bound_ ? bound_->parameterIndex(id) : -1;
    auto actual = i >= 0 ? bound_->parameters[static_cast<size_t>(i)].type : type;
    // getBool also reads whether a trigger is set.
    bool fits = i >= 0 && (actual == type || (type == AnimatorParameterType::Bool &&
                                              actual == AnimatorParameterType::Trigger &&
                                              std::string_view(op) == "getBool"));
    if (fits) return i;
    // One line per parameter name: the crowd calls these every frame.
    if (warned_.insert(id).second) {
        // warned_ is keyed by the id alone, so a second kind of misuse of the same parameter stays
        // silent, even after another controller is bound.
        std::string what =
            i < 0 ? "does not exist" : "is not of the type " + std::string(op) + " expects";
        Log::warning("Animator on '" + gameObject().name() + "': " + op + ": parameter " +
                     (i < 0 ? "#" + std::to_string(id)
                            : "'" + bound_->parameters[static_cast<size_t>(i)].name + "'") +
                     " " + what);
    }
    // Returned with or without a log line; setters then do nothing and getters answer zero or
    // false.
    return -1;
}

void Animator::setBool(int id, bool value) {
    // A trigger is refused here although it is stored in the same b slot; the exception in param()
    // is for getBool alone.
    int i = param(id, AnimatorParameterType::Bool, "setBool");
    if (i >= 0) params_[static_cast<size_t>(i)].b = value;
}
void Animator::setFloat(int id, float value) {
    int i = param(id, AnimatorParameterType::Float, "setFloat");
    if (i >= 0) params_[static_cast<size_t>(i)].f = value;
}
void Animator::setInteger(int id, int value) {
    int i = param(id, AnimatorParameterType::Int, "setInteger");
    if (i >= 0) params_[static_cast<size_t>(i)].i = value;
}
void Animator::setTrigger(int id) {
    int i = param(id, AnimatorParameterType::Trigger, "setTrigger");
    // The flag stays up across updates until stepLayer() takes a transition testing it,
    // resetTrigger() lowers it or bind() rebuilds the values.
    if (i >= 0) params_[static_cast<size_t>(i)].b = true;
}
void Animator::resetTrigger(int id) {
    int i = param(id, AnimatorParameterType::Trigger, "resetTrigger");
    if (i >= 0) params_[static_cast<size_t>(i)].b = false;
}
bool Animator::getBool(int id) const {
    int i = param(id, AnimatorParameterType::Bool, "getBool");
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}
float Animator::getFloat(int id) const {
    int i = param(id, AnimatorParameterType::Float, "getFloat");
    return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.0f;
}
int Animator::getInteger(int id) const {
    int i = param(id, AnimatorParameterType::Int, "getInteger");
    return i >= 0 ? params_[static_cast<size_t>(i)].i : 0;
}

bool Animator::hasParameter(std::string_view name) const {
    if (!bound_) return false;
    int i = bound_->parameterIndex(stringToHash(name));
    // Comparing the text as well keeps a different name with the same hash from counting as a
    // match. Nothing is logged, so this suits probing for optional parameters.
    return i >= 0 && bound_->parameters[static_cast<size_t>(i)].name == name;
}

int Animator::parameterCount() const {
    return bound_ ? static_cast<int>(bound_->parameters.size()) : 0;
}

const AnimatorParameter* Animator::parameter(int index) const {
    if (index < 0 || index >= parameterCount()) return nullptr;
    // Points into the bound controller, not to a copy; the value is the authored default, while
    // the live one is in params_.
    return &bound_->parameters[static_cast<size_t>(index)];
}

void Animator::resetParameters() {
    if (!bound_) return;
    for (size_t i = 0; i < params_.size(); ++i) {
        const AnimatorParameter& p = bound_->parameters[i];
        if (p.type != AnimatorParameterType::Trigger)
            params_[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
    }
}

// --- layers and states ----------------------------------------------------------------------

int Animator::layerCount() const {
    return static_cast<int>(layers_.size());
}

int Animator::getLayerIndex(std::string_view layerName) const {
    return bound_ ? bound_->layerIndex(layerName) : -1;
}

std::string Animator::getLayerName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    // layers_ is filled only from bound_, so an index that passes the check also proves bound_ is
    // not null.
    return bound_->layers[static_cast<size_t>(layer)].name;
}

float Animator::getLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::setLayerWeight(int layer, float weight) {
    // Stored as given, without clamping, until bind() puts the layer's default weight back.
    if (layer >= 0 && layer < layerCount()) layers_[static_cast<size_t>(layer)].weight = weight;
}

const AnimatorState& Animator::stateData(int layer, int state) const {
    // No checks here: callers must have a bound controller and indices that are in range. A next
    // of -1 must be filtered out first.
    return bound_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
}

const AnimationClip& Animator::clipOf(int layer, int state) const {
    const AnimatorState& s = stateData(layer, state);
    // The two controllers can differ after setController() is called from a callback: override_ is
    // already new while bound_ is still the old one until the queued bind(). The states still
    // playing then keep their own clips.
    if (override_ && override_->controller == bound_)
        if (const AnimationClip* c = override_->find(s.clip.name)) return *c;
    return s.clip;
}

// Gives normalised time per second. A state speed of 1.5 on a 3 second clip gives 0.5, so a step
// of 0.1 seconds adds 0.05. The Animator's own speed_ is left out because update() has already put
// it into dt.
float Animator::rate(int layer, int state) const {
    const AnimatorState& s = stateData(layer, state);
    float speed = s.speed;
    if (s.speedParameter >= 0) speed *= params_[static_cast<size_t>(s.speedParameter)].f;
    return speed / clipOf(layer, state).length;
}

AnimatorStateInfo Animator::infoOf(int layer, int state, float time) const {
    AnimatorStateInfo info;
    // nextStateInfo() relies on this: a layer that is not fading has next == -1 and gets the
    // default info.
    if (state < 0) return info;
    const AnimatorState& s = stateData(layer, state);
    const AnimationClip& clip = clipOf(layer, state);
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.nameHash;
    // Time is not wrapped for looping clips: 2.25 means a quarter of the way through the third
    // pass.
    info.normalizedTime = time;
    info.length = clip.length;
    info.loop = clip.loop;
    info.speed = s.speed;
    // This is the state's speed times its speed parameter; the Animator's speed_ is not included.
    if (s.speedParameter >= 0) info.speed *= params_[static_cast<size_t>(s.speedParameter)].f;
    return info;
}

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    return infoOf(layer, run.state, run.time);
}

AnimatorStateInfo Animator::nextStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    return infoOf(layer, run.next, run.nextTime);
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

float Animator::transitionProgress(int layer) const {
    if (!isInTransition(layer)) return 0;
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    // For example, 0.1 seconds into a 0.4 second fade gives 0.25. The length test guards the
    // division.
    return run.fadeLength > 0 ? std::clamp(run.fade / run.fadeLength, 0.0f, 1.0f) : 1.0f;
}

const AnimationClip* Animator::currentClip(int layer) const {
    if (layer < 0 || layer >= layerCount()) return nullptr;
    return &clipOf(layer, layers_[static_cast<size_t>(layer)].state);
}

bool Animator::hasState(int layer, int stateHash) const {
    return bound_ && bound_->stateIndex(layer, stateHash) >= 0;
}

// A layer of 0 or more is the only one tried; a negative one searches from layer 0 upwards, so the
// lowest layer holding the state wins.
int Animator::findLayerOf(int stateHash, int layer, const char* op) const {
    if (bound_) {
        if (layer >= 0) {
            if (bound_->stateIndex(layer, stateHash) >= 0) return layer;
        } else {
            for (int l = 0; l < layerCount(); ++l)
                if (bound_->stateIndex(l, stateHash) >= 0) return l;
        }
    }
    // Parameter warnings use the same set under the plain id. Changing the key here lets a state
    // and a parameter of the same name each have their own warning.
    if (warned_.insert(stateHash ^ 0x5bd1e995).second)
        Log::warning("Animator on '" + gameObject().name() + "': " + op + ": state #" +
                     std::to_string(stateHash) + " could not be found" +
                     (layer >= 0 ? " on layer " + std::to_string(layer) : ""));
    return -1;
}

void Animator::play(int stateHash, int layer, float normalizedTime) {
    int l = findLayerOf(stateHash, layer, "play");
    if (l < 0) return;
    // Each layer has a single request slot, so a later play() or crossFade() replaces one that has
    // not been carried out yet.
    layers_[static_cast<size_t>(l)].request = {Request::kPlay, bound_->stateIndex(l, stateHash),
                                               normalizedTime, 0};
}

void Animator::crossFade(int stateHash, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
    int l = findLayerOf(stateHash, layer, "crossFade");
    if (l < 0) return;
    int s = bound_->stateIndex(l, stateHash);
    // The fraction is of the destination clip after overrides: 0.25 of a 2 second clip is a 0.5
    // second fade. A negative duration becomes 0, which beginTransition() treats as a cut.
    float seconds = std::max(0.0f, normalizedDuration) * clipOf(l, s).length;
    layers_[static_cast<size_t>(l)].request = {Request::kFade, s, normalizedTimeOffset, seconds};
}

void Animator::crossFadeInFixedTime(int stateHash, float seconds, int layer, float offsetSeconds) {
    int l = findLayerOf(stateHash, layer, "crossFadeInFixedTime");
    if (l < 0) return;
    int s = bound_->stateIndex(l, stateHash);
    // Requests hold a normalised start time, so the offset is divided by the clip length: 0.5
    // seconds into a 2 second clip is stored as 0.25.
    layers_[static_cast<size_t>(l)].request = {
        Request::kFade, s, offsetSeconds / clipOf(l, s).length, std::max(0.0f, seconds)};
}

// --- listeners ------------------------------------------------------------------------------

int Animator::addListener(std::string_view state, StateListener fn, bool exit) {
    // Ids start at 1, which leaves 0 free to mark a removed listener.
    int id = nextListenerId_++;
    listeners_.push_back({id, stringToHash(state), exit, std::move(fn)});
    return id;
}

int Animator::addStateExitListener(std::string_view state, StateListener listener) {
    return addListener(state, std::move(listener), true);
}

int Animator::addStateEnterListener(std::string_view state, StateListener listener) {
    return addListener(state, std::move(listener), false);
}

void Animator::removeStateListener(int id) {
    for (auto& l : listeners_)
        if (l.id == id) l.id = 0;
    // During a notification the entry is only marked, since erasing it would shift the later ones
    // under the running loop and one could be skipped. notify() sweeps the marked entries at its
    // end.
    if (notifying_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
}

void Animator::notify(bool exit, int layer, int state, float time) {
    // Taken once, before any callback, so all receivers get the same snapshot even if one of them
    // changes parameters or requests another state.
    AnimatorStateInfo info = infoOf(layer, state, time);
    ++notifying_;
    // Index loops throughout: a callback may add listeners or behaviours.
    auto& own = behaviours_[static_cast<size_t>(layer)][static_cast<size_t>(state)];
    // The reference stays good across callbacks because setController() and rebind() only queue
    // during an update. The state's own behaviours hear first, then attached ones, then listeners.
    for (size_t i = 0; i < own.size(); ++i) {
        if (exit)
            own[i]->onStateExit(*this, info, layer);
        else
            own[i]->onStateEnter(*this, info, layer);
    }
    for (size_t i = 0; i < attached_.size(); ++i) {
        if (attached_[i].hash != info.fullPathHash && attached_[i].hash != info.shortNameHash)
            continue;
        // A callback may call addBehaviour() and make attached_ reallocate. The behaviour itself
        // lives on the heap and does not move, so this pointer holds where a reference to the
        // entry would not.
        StateBehaviour* b = attached_[i].behaviour.get();
        if (exit)
            b->onStateExit(*this, info, layer);
        else
            b->onStateEnter(*this, info, layer);
    }
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i].id == 0 || listeners_[i].exit != exit) continue;
        if (listeners_[i].hash != info.fullPathHash && listeners_[i].hash != info.shortNameHash)
            continue;
        StateListener fn = listeners_[i].fn;  // a copy: the callback may remove itself
        fn(*this, info, layer);
    }
    if (--notifying_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
}

// --- the update -----------------------------------------------------------------------------

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold, so an empty list passes and leaves the decision to the exit time
    // alone.
    for (const AnimatorCondition& c : t.conditions) {
        const ParamValue& v = params_[static_cast<size_t>(c.parameter)];
        bool isFloat = bound_->parameters[static_cast<size_t>(c.parameter)].type ==
                       AnimatorParameterType::Float;
        float x = isFloat ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = x > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = x < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is cut towards zero before comparing, so 2.7 tests for 2.
                ok = v.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

namespace {

// A looping state offers an exit-time transition below 1 once per pass, at the moment its
// played fraction passes the mark; otherwise the transition stays open from the exit time on.
bool exitTimeReached(const AnimatorTransition& t, float before, float now, bool loop) {
    if (!t.hasExitTime) return true;
    if (loop && t.exitTime < 1) {
        // Finds the first mark at or after `before`. With exit time 0.75, a step from 1.7 to 1.8
        // has its mark at 1.75 and passes; a step from 1.8 to 1.9 has missed it, moves on to 2.75
        // and fails.
        float mark = std::floor(before) + t.exitTime;
        if (mark < before) mark += 1;
        return mark <= now;
    }
    // Time keeps counting over passes, so an exit time of 2.5 on a looping clip waits for two and
    // a half passes.
    return now >= t.exitTime;
}

}  // namespace

const AnimatorTransition* Animator::chooseTransition(int layer, float before, float now) const {
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    const AnimatorLayer& data = bound_->layers[static_cast<size_t>(layer)];
    bool loop = clipOf(layer, run.state).loop;
    // Any-state transitions are tried before the state's own, and within each list the first that
    // fits wins, so the order in the controller is the priority.
    for (const AnimatorTransition& t : data.anyStateTransitions) {
        // Without this, an any-state transition whose conditions stay true would restart its own
        // destination again and again.
        if (t.destination == run.state && !t.canTransitionToSelf) continue;
        if (exitTimeReached(t, before, now, loop) && conditionsHold(t)) return &t;
    }
    for (const AnimatorTransition& t : data.states[static_cast<size_t>(run.state)].transitions)
        if (exitTimeReached(t, before, now, loop) && conditionsHold(t)) return &t;
    return nullptr;
}

void Animator::beginTransition(int layer, int destination, float offset, float seconds) {
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    // A cut: the layer is switched before anyone is told, so callbacks that query it already see
    // the new state. Exit is announced before enter.
    if (seconds <= 0) {
        int left = run.state;
        float leftTime = run.time;
        run.state = destination;
        run.time = offset;
        notify(true, layer, left, leftTime);
        notify(false, layer, destination, offset);
        return;
    }
    // Expects no fade to be running: applyRequest() finishes one first, and stepLayer() looks for
    // transitions only when next is -1. The old state's exit is announced later, by finishFade().
    run.next = destination;
    run.nextTime = offset;
    run.fade = 0;
    run.fadeLength = seconds;
    notify(false, layer, destination, offset);
}

void Animator::finishFade(int layer) {
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    // The old state and time are saved first because the incoming state overwrites them. It keeps
    // the time it reached while fading, and only the exit is announced since its enter went out
    // when the fade began.
    int left = run.state;
    float leftTime = run.time;
    run.state = run.next;
    run.time = run.nextTime;
    run.next = -1;
    run.fade = run.fadeLength = 0;
    notify(true, layer, left, leftTime);
}

void Animator::applyRequest(int layer) {
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    Request r = run.request;
    // Emptied before any callback runs, so a play() or crossFade() made from one is stored as a
    // new request and not wiped.
    run.request = {};
    if (r.kind == Request::kNone) return;
    // Lets a caller ask for the same fade every frame without restarting it. Once that fade is
    // over, the same call starts a new one from the state into itself.
    if (r.kind == Request::kFade && run.next == r.state) return;
    if (r.kind == Request::kPlay) {
        // Everything playing on the layer is left at once.
        if (run.next >= 0) {
            // A jump during a fade sends two exits, first for the incoming state and then for the
            // outgoing one, before the enter of the target.
            int fading = run.next;
            run.next = -1;
            notify(true, layer, fading, run.nextTime);
        }
        int left = run.state;
        float leftTime = run.time;
        run.state = r.state;
        run.time = r.time;
        run.fade = run.fadeLength = 0;
        notify(true, layer, left, leftTime);
        notify(false, layer, r.state, r.time);
        return;
    }
    // A new fade blends from one state only, so the incoming state becomes current at once. Going
    // A to B and then asking for C leaves A now and fades from B to C.
    if (run.next >= 0) finishFade(layer);
    beginTransition(layer, r.state, r.time, r.seconds);
}

void Animator::accumulateRootMotion(const LayerRun& run, float dt) {
    auto motionOf = [&](int state, float time, float weight, Vec3& move, float& turn) {
        const AnimationClip& clip = clipOf(0, state);
        // A clip that has played out holds its last pose and no longer moves the body.
        if (!clip.loop && time >= 1) return;
        // The length cancels the division in rate(), leaving speed times dt times weight. Speed 2,
        // a step of 0.1 and weight 0.5 give 0.1, so a velocity of 3 moves the body 0.3.
        float k = rate(0, state) * clip.length * dt * weight;
        move += clip.rootMotion.velocity * k;
        turn += clip.rootMotion.turnSpeed * k;
    };
    Vec3 move;
    float turn = 0;
    // Weight of the incoming state; the outgoing one gets the rest, so the two sum to 1.
    float w = run.next >= 0 && run.fadeLength > 0 ? std::clamp(run.fade / run.fadeLength, 0.f, 1.f)
                                                  : 0.0f;
    motionOf(run.state, run.time, 1 - w, move, turn);
    if (run.next >= 0) motionOf(run.next, run.nextTime, w, move, turn);
    Quat rot = transform().rotation();
    // Clip motion is relative to the body, so it is turned by the current rotation into world
    // space.
    deltaPosition_ = rot * move;
    deltaRotation_ = turn != 0 ? Quat::angleAxis(turn, Vec3::up()) : Quat::identity();
}

void Animator::stepLayer(int layer, float dt) {
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    // Happens before the request is applied, so a play() made before the first update still yields
    // enter and exit for the default state.
    if (!run.entered) {
        run.entered = true;
        notify(false, layer, run.state, run.time);
    }
    applyRequest(layer);
    // Runs after the request but before time advances, so a jump moves the body by the new state's
    // clip, and fade weights are those at the start of the step.
    if (layer == 0) accumulateRootMotion(layers_[0], dt);
    LayerRun& r = layers_[static_cast<size_t>(layer)];
    // Both states keep playing during a fade, and no transition is looked for until it ends; only
    // a request can cut it short.
    if (r.next >= 0) {
        r.time += rate(layer, r.state) * dt;
        r.nextTime += rate(layer, r.next) * dt;
        // Absolute, so a negative speed_ plays the clips backwards but the fade still runs to its
        // end.
        r.fade += std::fabs(dt);
        if (r.fade >= r.fadeLength) finishFade(layer);
        return;
    }
    float before = r.time;
    r.time += rate(layer, r.state) * dt;
    // At most one transition is taken per layer and update. Layers share params_, so a trigger
    // used up here is already down when the next layer looks.
    if (const AnimatorTransition* t = chooseTransition(layer, before, r.time)) {
        // Triggers tested by the transition taken are used up by it.
        for (const AnimatorCondition& c : t->conditions)
            if (bound_->parameters[static_cast<size_t>(c.parameter)].type ==
                AnimatorParameterType::Trigger)
                params_[static_cast<size_t>(c.parameter)].b = false;
        float seconds =
            t->fixedDuration ? t->duration : t->duration * clipOf(layer, t->destination).length;
        // Comes after the triggers are lowered, so a trigger set again by an enter or exit
        // callback survives for a later transition.
        beginTransition(layer, t->destination, t->offset, seconds);
    }
}

void Animator::moveBody(float dt) {
    Transform& t = transform();
    rootPosition_ = t.position() + deltaPosition_;
    rootRotation_ = (t.rotation() * deltaRotation_).normalized();
    // Uses the unscaled game time from update(), so speed_ shows up in the velocity through
    // deltaPosition_.
    velocity_ = dt > 0 ? deltaPosition_ / dt : Vec3{};
    bool taken = false;
    // By index: a hook may add components (which join the list) or switch others on or off.
    auto& hooked = gameObject().animatorMoveHooks();
    for (size_t i = 0; i < hooked.size(); ++i) {
        Component* c = hooked[i];
        // Components that are disabled or about to be destroyed do not count as taking over, so
        // the motion can still be applied below.
        if (c == this || c->destroyRequested() || !c->isActiveAndEnabled()) continue;
        taken = true;
        c->onAnimatorMove();
    }
    if (!taken && applyRootMotion_) {
        t.setPosition(rootPosition_);
        t.setRotation(rootRotation_);
    }
}

void Animator::update(float deltaTime) {
    // Cleared first, so an update without a controller or layers proposes no motion instead of
    // repeating the last one.
    deltaPosition_ = {};
    deltaRotation_ = Quat::identity();
    // A call made from a state callback does not step the layers a second time.
    if (bound_ && !updating_) {
        updating_ = true;
        float dt = deltaTime * speed_;
        // Stops as soon as a rebind is queued, since the remaining layers are about to be
        // replaced.
        for (int l = 0; l < layerCount() && !rebindQueued_; ++l) stepLayer(l, dt);
        updating_ = false;
        if (rebindQueued_) {
            rebindQueued_ = false;
            // Runs with updating_ already false. The new default states are announced in the next
            // update, not in this one.
            bind();
        }
    }
    // Outside the updating_ section, so an onAnimatorMove() that changes the controller binds it
    // at once.
    moveBody(deltaTime);
}

}  // namespace wf
