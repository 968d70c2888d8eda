#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/ClipOverrides.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf {

class AnimationSystem;

// Plays an AnimatorController on its object: holds the parameter values, runs each layer's
// state machine (transitions on conditions and exit time, cross-fades), tells state behaviours
// when states start and end, and proposes the body's motion from the playing clips.
//
// The animation system updates every enabled Animator once per frame, after the routines. In
// that update, with the root motion of layer 0: if a component of the same object overrides
// onAnimatorMove() it is called (it reads deltaPosition()/rootPosition()/targetRotation() and
// moves the body itself); otherwise, when applyRootMotion() is on, the body moves by it.
//
// play() and crossFade() are requests carried out at the start of the next update (call
// update(0) to carry them out at once); parameter changes are seen by that update too.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    // The hash used for state paths ("Base Layer.WalkBack"), state names and parameter names.
    static int stringToHash(std::string_view name) { return animatorHash(name); }

    // The controller being played (an override controller's base, when one is set).
    const std::shared_ptr<AnimatorController>& controller() const { return bound_; }
    const std::shared_ptr<ClipOverrides>& overrideController() const { return override_; }
    // Assigning starts the controller afresh: default states, default parameter values.
    void setController(std::shared_ptr<AnimatorController> controller);
    void setController(std::shared_ptr<ClipOverrides> controller);
    void setController(std::nullptr_t) { setController(std::shared_ptr<AnimatorController>()); }

    // Parameters, by name or by stringToHash(name). Unknown names and wrong types are logged
    // as a warning (once per name) and change nothing; getters then answer the zero value.
    void setBool(std::string_view name, bool value) { setBool(stringToHash(name), value); }
    void setBool(int id, bool value);
    void setFloat(std::string_view name, float value) { setFloat(stringToHash(name), value); }
    void setFloat(int id, float value);
    void setInteger(std::string_view name, int value) { setInteger(stringToHash(name), value); }
    void setInteger(int id, int value);
    // A trigger stays set until a transition that tests it is taken, or it is reset.
    void setTrigger(std::string_view name) { setTrigger(stringToHash(name)); }
    void setTrigger(int id);
    void resetTrigger(std::string_view name) { resetTrigger(stringToHash(name)); }
    void resetTrigger(int id);
    bool getBool(std::string_view name) const { return getBool(stringToHash(name)); }
    bool getBool(int id) const;  // also tells whether a trigger is set
    float getFloat(std::string_view name) const { return getFloat(stringToHash(name)); }
    float getFloat(int id) const;
    int getInteger(std::string_view name) const { return getInteger(stringToHash(name)); }
    int getInteger(int id) const;
    bool hasParameter(std::string_view name) const;
    int parameterCount() const;
    // The controller's parameter at this index, or null.
    const AnimatorParameter* parameter(int index) const;
    // Every float, int and bool parameter back to its default; triggers stay as they are.
    void resetParameters();

    int layerCount() const;
    // -1 when there is no layer of that name.
    int getLayerIndex(std::string_view layerName) const;
    std::string getLayerName(int layer) const;
    float getLayerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);

    // The state a layer plays (during a cross-fade: the one fading out); invalid info for a
    // layer that does not exist.
    AnimatorStateInfo currentStateInfo(int layer) const;
    // The state a layer is fading into; invalid info when it is not in a cross-fade.
    AnimatorStateInfo nextStateInfo(int layer) const;
    bool isInTransition(int layer) const;
    // How far a layer's cross-fade has come, 0 to 1; 0 when it is not in one.
    float transitionProgress(int layer) const;
    // The clip the layer's current state plays (after overrides), or null.
    const AnimationClip* currentClip(int layer) const;
    // Whether the layer has a state with this short-name or full-path hash.
    bool hasState(int layer, int stateHash) const;

    // Jumps to a state at a normalised time. Layer -1 means the first layer that has the state.
    // An unknown state is logged as a warning and nothing happens.
    void play(std::string_view state, int layer = -1, float normalizedTime = 0) {
        play(stringToHash(state), layer, normalizedTime);
    }
    void play(int stateHash, int layer = -1, float normalizedTime = 0);
    // Cross-fades to a state over a fraction of the destination state's length, starting it at
    // a normalised time. A cross-fade to the state a layer is already fading into is ignored.
    void crossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0) {
        crossFade(stringToHash(state), normalizedDuration, layer, normalizedTimeOffset);
    }
    void crossFade(int stateHash, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0);
    // The same with the duration and the start offset in seconds.
    void crossFadeInFixedTime(int stateHash, float seconds, int layer = -1,
                              float offsetSeconds = 0);
    void crossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                              float offsetSeconds = 0) {
        crossFadeInFixedTime(stringToHash(state), seconds, layer, offsetSeconds);
    }

    // Playback speed multiplying every state's speed (1 = as authored, 0 = frozen).
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    bool applyRootMotion() const { return applyRootMotion_; }
    void setApplyRootMotion(bool on) { applyRootMotion_ = on; }

    // Back to the default states at time 0 and the default parameter values, as if the
    // controller had just been assigned.
    void rebind();
    // Advances by `deltaTime` game seconds now (0: carry out requests and transitions whose
    // conditions hold without moving time), then moves the body as a frame would. The frame hook
    // of the same name stays in view beside it.
    using Component::update;
    void update(float deltaTime);

    // Motion proposed by the last update, in world space.
    Vec3 deltaPosition() const { return deltaPosition_; }
    Quat deltaRotation() const { return deltaRotation_; }
    // Where the body would be after that motion: its position plus deltaPosition.
    Vec3 rootPosition() const { return rootPosition_; }
    Quat rootRotation() const { return rootRotation_; }
    Vec3 targetPosition() const { return rootPosition_; }
    Quat targetRotation() const { return rootRotation_; }
    // deltaPosition per second of the last update (zero for an update of no time).
    Vec3 velocity() const { return velocity_; }

    // Called when a state is left (or starts), for states matching `state` by full path
    // ("Base Layer.Attack") or short name ("Attack"). Returns an id for removeStateListener.
    using StateListener = std::function<void(Animator&, const AnimatorStateInfo&, int layer)>;
    int addStateExitListener(std::string_view state, StateListener listener);
    int addStateEnterListener(std::string_view state, StateListener listener);
    void removeStateListener(int id);
    // Attaches a behaviour to the states matching `state` for this Animator; it lives as long
    // as the Animator.
    template <class T>
    T* addBehaviour(std::string_view state) {
        auto b = std::make_unique<T>();
        T* raw = b.get();
        attached_.push_back({stringToHash(state), std::move(b)});
        return raw;
    }
    // The first behaviour of type T, from the controller's states or attached in code.
    template <class T>
    T* getBehaviour() const {
        for (auto& layer : behaviours_)
            for (auto& state : layer)
                for (auto& b : state)
                    if (auto* t = dynamic_cast<T*>(b.get())) return t;
        for (auto& a : attached_)
            if (auto* t = dynamic_cast<T*>(a.behaviour.get())) return t;
        return nullptr;
    }

    static void describe(TypeBuilder<Animator>& t);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class AnimationSystem;

    struct Request {
        enum Kind { kNone, kPlay, kFade } kind = kNone;
        int state = -1;
        float time = 0;     // normalised start time
        float seconds = 0;  // cross-fade length
    };
    struct LayerRun {
        int state = -1;
        float time = 0;  // normalised
        int next = -1;   // state fading in, or -1
        float nextTime = 0;
        float fade = 0;  // seconds into the cross-fade
        float fadeLength = 0;
        float weight = 1;
        bool entered = false;
        Request request;
    };
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Listener {
        int id;
        int hash;
        bool exit;
        StateListener fn;
    };
    struct Attached {
        int hash;
        std::unique_ptr<StateBehaviour> behaviour;
    };

    void bind();
    // Index of the parameter, or -1 after logging why (once per name).
    int param(int id, AnimatorParameterType type, const char* op) const;
    int findLayerOf(int stateHash, int layer, const char* op) const;
    const AnimatorState& stateData(int layer, int state) const;
    const AnimationClip& clipOf(int layer, int state) const;
    float rate(int layer, int state) const;
    AnimatorStateInfo infoOf(int layer, int state, float time) const;
    void stepLayer(int layer, float dt);
    void applyRequest(int layer);
    void accumulateRootMotion(const LayerRun& run, float dt);
    const AnimatorTransition* chooseTransition(int layer, float before, float now) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    void beginTransition(int layer, int destination, float offset, float seconds);
    void finishFade(int layer);
    void notify(bool exit, int layer, int state, float time);
    void moveBody(float dt);
    int addListener(std::string_view state, StateListener fn, bool exit);

    std::shared_ptr<AnimatorController> controller_;  // the "controller" field
    std::shared_ptr<ClipOverrides> override_;
    std::shared_ptr<AnimatorController> bound_;
    float speed_ = 1;
    bool applyRootMotion_ = false;

    std::vector<ParamValue> params_;
    std::vector<LayerRun> layers_;
    std::vector<std::vector<std::vector<std::unique_ptr<StateBehaviour>>>> behaviours_;
    std::vector<Attached> attached_;
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
    int notifying_ = 0;
    bool updating_ = false;
    bool rebindQueued_ = false;
    mutable std::unordered_set<int> warned_;

    Vec3 deltaPosition_;
    Quat deltaRotation_;
    Vec3 rootPosition_;
    Quat rootRotation_;
    Vec3 velocity_;

    AnimationSystem* system_ = nullptr;
    int systemIndex_ = -1;
};

}  // namespace wf
