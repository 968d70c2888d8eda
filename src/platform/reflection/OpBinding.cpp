/*
 * Loads, saves and runs calls of a named operation on another object's component. Reading checks
 * the JSON form, then the argument, component type and operation against the type registry, and
 * leaves the target to a callback handed to the LoadContext. Once that callback has filled in the
 * target, invoke() can forward the operation and argument to it.
 */
#include "platform/reflection/OpBinding.h"

#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {
namespace {

bool argMatches(ArgKind kind, const OpArg& arg) {
    switch (kind) {
        case ArgKind::None:
            return true;  // an extra argument is ignored
        case ArgKind::Int:
            return std::holds_alternative<int>(arg);
        case ArgKind::Float:
            // A whole number in the file is read as an int, so {"arg": 2} must also suit an
            // operation that takes a float.
            return std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
        case ArgKind::Bool:
            return std::holds_alternative<bool>(arg);
        case ArgKind::String:
            return std::holds_alternative<std::string>(arg);
    }
    return false;
}

}  // namespace

bool OpBinding::invoke() const {
    Component* c = target.get();
    if (!c) return false;
    return c->call(op, arg);
}

bool FieldCodec<OpBinding>::read(OpBinding& v, const Json& j, LoadContext& ctx, std::string& err) {
    if (!j.is_object() || !j.contains("target") || !j["target"].is_string() ||
        !j.contains("component") || !j["component"].is_string() || !j.contains("op") ||
        !j["op"].is_string()) {
        err = "a binding {\"target\": path, \"component\": type, \"op\": name}";
        return false;
    }
    v.op = j["op"].get<std::string>();
    v.arg = {};
    if (j.contains("arg")) {
        const Json& a = j["arg"];
        if (a.is_boolean())
            v.arg = a.get<bool>();
        else if (a.is_number_integer()) {
            // Integers are handled before is_number(), which is true for them too; otherwise 3
            // would become a float and fail an Int operation.
            long long x = 0;
            if (!readInteger(a, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), x,
                             err)) {
                err = "\"arg\" to be " + err;
                return false;
            }
            v.arg = static_cast<int>(x);
        } else if (a.is_number())
            v.arg = a.get<float>();
        else if (a.is_string())
            v.arg = a.get<std::string>();
        else {
            err = "\"arg\" to be an integer, number, bool or string";
            return false;
        }
    }
    std::string typeName = j["component"].get<std::string>();
    const TypeInfo* type = TypeRegistry::global().find(typeName);
    if (!type) {
        err = "a known component type, not '" + typeName + "'";
        return false;
    }
    const OpInfo* op = type->op(v.op);
    if (!op) {
        err = "an operation of " + typeName + ", not '" + v.op + "'";
        return false;
    }
    if (!argMatches(op->arg, v.arg)) {
        err = "an argument of the kind " + typeName + "." + v.op + " takes";
        return false;
    }
    // The callback keeps a raw pointer to v, so the binding must stay at the same address until
    // the deferred references are resolved. The type name is captured by copy because the local
    // ends with this call.
    OpBinding* field = &v;
    ctx.deferRef(j["target"].get<std::string>(), [field, typeName](GameObject* o, std::string& e) {
        Component* c = o->getComponent(typeName);
        if (!c) {
            e = "a " + typeName + " component on '" + o->name() + "'";
            return false;
        }
        field->target = Ref<Component>(c);
        return true;
    });
    return true;
}

// When the target is gone, only the operation and any argument are written; an unset argument
// leaves out "arg".
Json FieldCodec<OpBinding>::write(const OpBinding& v) {
    Json j;
    if (Component* c = v.target.get()) {
        j["target"] = refPathOf(&c->gameObject());
        j["component"] = std::string(c->typeName());
    }
    j["op"] = v.op;
    std::visit(
        [&](auto&& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (!std::is_same_v<A, std::monostate>) j["arg"] = a;
        },
        v.arg);
    return j;
}

}  // namespace wf
