#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/objects/Object.h"
#include "platform/time/Routine.h"

namespace wf {

class Collider;
class GameObject;
class Transform;
struct TypeInfo;

// The argument a button or a delayed call hands to an operation.
using OpArg = std::variant<std::monostate, int, float, bool, std::string>;

// A behaviour attached to a GameObject. Override only the hooks you need: the engine keeps
// per-hook lists of the components that override them, so the others cost nothing per frame.
class Component : public Object {
public:
    enum Hook : unsigned {
        kHookUpdate = 1u << 0,
        kHookFixedUpdate = 1u << 1,
        kHookLateUpdate = 1u << 2,
        kHookTrigger = 1u << 3,
        kHookAnimatorMove = 1u << 4,
    };
    static constexpr int kListedHooks = 3;  // update, fixed update, late update

    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    // The registered type name ("AudioScript"), or the C++ name for unregistered types.
    std::string_view typeName() const;
    const TypeInfo* typeInfo() const { return type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool hasHook(Hook h) const { return (hooks_ & h) != 0; }

    template <class T>
    T* getComponent() const;

    // Lifecycle hooks, in the order the engine calls them.
    virtual void awake() {}        // once, when the object is first active in a live scene
    virtual void onEnable() {}     // each time it becomes enabled and active
    virtual void start() {}        // once, before its first frame
    virtual void fixedUpdate() {}  // every fixed step (0.02 s of game time)
    virtual void update() {}       // every frame
    virtual void lateUpdate() {}   // after every frame's updates and animation
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onAnimatorMove() {}  // the animation moves the body
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Resumable routines, owned by this component: they stop when it is destroyed or its object
    // is deactivated. The routine runs at once until its first wait.
    RoutineHandle startRoutine(Routine routine);
    // Starts a routine registered under that name for this type; logs an error if unknown.
    RoutineHandle startRoutine(std::string_view name, const OpArg& arg = {});
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    // Delayed calls of a registered operation of this component, in game seconds.
    void invoke(std::string_view op, float delay);
    void invokeRepeating(std::string_view op, float delay, float rate);
    void cancelInvoke();
    void cancelInvoke(std::string_view op);
    bool isInvoking() const;
    bool isInvoking(std::string_view op) const;

    // Calls a registered operation by name; false (and an error line) when there is none.
    bool call(std::string_view op, const OpArg& arg = {});

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class HookLists;
    friend class RoutineScheduler;
    friend class Invoker;

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    unsigned hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // onEnable delivered and in the hook lists
    // Ever started a routine or asked for a delayed call: the others are not looked up when
    // they go (most components never do either).
    bool hadRoutines_ = false;
    bool hadCalls_ = false;
    int listIndex_[kListedHooks] = {-1, -1, -1};
};

// The signature of a member function pointer without its class: void (C::*)(int) -> void(int).
template <class P>
struct MemberSignature;
template <class C, class R, class... A>
struct MemberSignature<R (C::*)(A...)> {
    using type = R(A...);
};

// Whether T overrides the hook whose base pointer type is `Base`: the type of `&T::name` names
// the class that declared it. A same-named function of another signature hides the hook (T
// cannot have overridden it usefully), and an overload set we cannot tell apart counts as
// overriding, which only costs a call.
#define WF_OVERRIDES_HOOK(T, NAME, Base)                                     \
    ([] {                                                                    \
        if constexpr (requires { &T::NAME; }) {                              \
            using P = decltype(&T::NAME);                                    \
            if constexpr (std::is_member_function_pointer_v<P>)              \
                return !std::is_same_v<P, Base> &&                           \
                       std::is_same_v<typename MemberSignature<P>::type,     \
                                      typename MemberSignature<Base>::type>; \
            else                                                             \
                return false;                                                \
        } else {                                                             \
            return true;                                                     \
        }                                                                    \
    }())

// Which hooks a component type overrides.
template <class T>
constexpr unsigned hookMaskOf() {
    using Plain = void (Component::*)();
    using Contact = void (Component::*)(Collider&);
    unsigned m = 0;
    if constexpr (WF_OVERRIDES_HOOK(T, update, Plain)) m |= Component::kHookUpdate;
    if constexpr (WF_OVERRIDES_HOOK(T, fixedUpdate, Plain)) m |= Component::kHookFixedUpdate;
    if constexpr (WF_OVERRIDES_HOOK(T, lateUpdate, Plain)) m |= Component::kHookLateUpdate;
    if constexpr (WF_OVERRIDES_HOOK(T, onTriggerEnter, Contact) ||
                  WF_OVERRIDES_HOOK(T, onTriggerExit, Contact))
        m |= Component::kHookTrigger;
    if constexpr (WF_OVERRIDES_HOOK(T, onAnimatorMove, Plain)) m |= Component::kHookAnimatorMove;
    return m;
}
#undef WF_OVERRIDES_HOOK

}  // namespace wf
