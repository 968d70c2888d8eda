/*
 * Implements the parts of a component that depend on its owner: enabling, routines, delayed calls
 * and calls by name. Requests go through the owning object to its scene, and from there to the
 * engine's routines or invoker, so the component must be attached first. Named operations and
 * routines are looked up in the type record, so an unregistered type has none.
 */
#include "platform/objects/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

const std::string& Component::name() const {
    return owner_->name();
}

std::string_view Component::typeName() const {
    if (type_) return type_->name;
    // Unregistered types (test fixtures) go by their demangled C++ name.
    thread_local std::string demangled;
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    demangled = status == 0 && d ? d : typeid(*this).name();
    std::free(d);
    // The view points into a buffer shared by the whole thread, so the next call for an
    // unregistered type overwrites it; copy the text to keep it.
    return demangled;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Scene& s = owner_->scene();
    // The flag is already stored here, so a change made while the object is inactive is remembered
    // even though no hook runs now.
    if (!s.runsHooks() || !owner_->activeInHierarchy() || destroyRequested()) return;
    if (enabled)
        s.enableComponent(*this);
    else
        s.disableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!owner_->activeInHierarchy()) {
        Log::error("Routine not started: the object '" + owner_->name() + "' is inactive");
        return {};
    }
    return owner_->scene().engine().routines().start(*this, std::move(routine));
}

RoutineHandle Component::startRoutine(std::string_view name, const OpArg& arg) {
    const RoutineInfo* r = type_ ? type_->routine(name) : nullptr;
    if (!r) {
        Log::error("Routine '" + std::string(name) + "' not started: " + std::string(typeName()) +
                   " has no such routine");
        return {};
    }
    // Goes through the other overload, so a named routine is also refused on an inactive object.
    return startRoutine(r->make(*this, arg));
}

void Component::stopRoutine(const RoutineHandle& handle) {
    auto s = handle.state();
    // A handle that is empty or belongs to another component is ignored.
    if (s && s->owner == this) owner_->scene().engine().routines().stop(s);
}

void Component::stopAllRoutines() {
    owner_->scene().engine().routines().stopAll(*this);
}

void Component::invoke(std::string_view op, float delay) {
    // Shares the repeating form's check that the operation exists; the negative rate marks a call
    // that does not repeat.
    invokeRepeating(op, delay, -1.0f);
}

void Component::invokeRepeating(std::string_view op, float delay, float rate) {
    if (!type_ || !type_->op(op)) {
        Log::error("Delayed call of " + std::string(typeName()) + "." + std::string(op) +
                   ": there is no such operation");
        return;
    }
    Engine& e = owner_->scene().engine();
    // The due time is absolute: at game time 12, a delay of 0.5 gives 12.5.
    e.invoker().add(*this, op, e.time().time + delay, e.time().frameCount, rate);
}

void Component::cancelInvoke() {
    owner_->scene().engine().invoker().cancel(*this);
}

void Component::cancelInvoke(std::string_view op) {
    owner_->scene().engine().invoker().cancel(*this, op);
}

bool Component::isInvoking() const {
    return owner_->scene().engine().invoker().pending(*this);
}

bool Component::isInvoking(std::string_view op) const {
    return owner_->scene().engine().invoker().pending(*this, op);
}

bool Component::call(std::string_view op, const OpArg& arg) {
    const OpInfo* o = type_ ? type_->op(op) : nullptr;
    if (!o) {
        Log::error(std::string(typeName()) + " has no operation '" + std::string(op) + "'");
        return false;
    }
    o->call(*this, arg);
    return true;
}

}  // namespace wf
