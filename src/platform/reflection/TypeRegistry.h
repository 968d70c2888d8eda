#pragma once
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"
#include "platform/reflection/JsonFile.h"
#include "platform/reflection/Resources.h"
#include "platform/reflection/Template.h"
#include "platform/time/Routine.h"

namespace wf {

class Transform;
struct OpBinding;

// What reading a scene or template file needs: where we are (for error messages), how to
// resolve object paths once the whole tree exists, and where resources come from.
class LoadContext {
public:
    LoadContext(std::string file, Resources* resources)
        : file_(std::move(file)), resources_(resources) {}

    const std::string& file() const { return file_; }
    Resources* resources() const { return resources_; }
    // JSON path inside the file, e.g. "/objects/2/components/0/score".
    const std::string& where() const { return where_; }
    void setWhere(std::string w) { where_ = std::move(w); }
    // Hands the path back (the loader keeps one growing path instead of a copy per level).
    std::string takeWhere() { return std::move(where_); }

    // Error text: "<file>: <path>: <what was expected>".
    std::string error(std::string_view expected) const;

    // Object references are resolved after the tree is built, against `root` (a scene root
    // object's name starts the path) or, inside a template, against the template's root.
    using Resolver = std::function<bool(GameObject* target, std::string& error)>;
    void deferRef(std::string path, Resolver resolve);
    struct Deferred {
        std::string path;
        std::string where;
        Resolver resolve;
    };
    std::vector<Deferred>& deferred() { return deferred_; }

private:
    std::string file_;
    Resources* resources_;
    std::string where_;
    std::vector<Deferred> deferred_;
};

// How one field type reads from and writes to JSON (declared in Describe.h). Specialise for new
// field types.

#define WF_SIMPLE_CODEC(TYPE, CHECK, EXPECTED)                                     \
    template <>                                                                    \
    struct FieldCodec<TYPE> {                                                      \
        static bool read(TYPE& v, const Json& j, LoadContext&, std::string& err) { \
            if (!(CHECK)) {                                                        \
                err = EXPECTED;                                                    \
                return false;                                                      \
            }                                                                      \
            v = j.get<TYPE>();                                                     \
            return true;                                                           \
        }                                                                          \
        static Json write(const TYPE& v) { return Json(v); }                       \
    };
WF_SIMPLE_CODEC(float, j.is_number(), "a number")
WF_SIMPLE_CODEC(double, j.is_number(), "a number")
WF_SIMPLE_CODEC(bool, j.is_boolean(), "true or false")
WF_SIMPLE_CODEC(std::string, j.is_string(), "a string")
#undef WF_SIMPLE_CODEC

// An integer of the file that fits [min, max]; a number outside is refused, never wrapped.
// On failure `err` says "an integer", or names the range when the number is an integer outside it.
bool readInteger(const Json& j, long long min, long long max, long long& out, std::string& err);

template <>
struct FieldCodec<int> {
    static bool read(int& v, const Json& j, LoadContext&, std::string& err);
    static Json write(const int& v) { return Json(v); }
};
template <>
struct FieldCodec<long long> {
    static bool read(long long& v, const Json& j, LoadContext&, std::string& err);
    static Json write(const long long& v) { return Json(v); }
};

bool readFloats(const Json& j, float* out, size_t n);

template <>
struct FieldCodec<Vec2> {
    static bool read(Vec2& v, const Json& j, LoadContext&, std::string& err);
    static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
    static bool read(Vec3& v, const Json& j, LoadContext&, std::string& err);
    static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static bool read(Quat& v, const Json& j, LoadContext&, std::string& err);
    static Json write(const Quat& v);
};
// Colours as [r, g, b] or [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Color> {
    static bool read(Color& v, const Json& j, LoadContext&, std::string& err);
    static Json write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

// Enumerations read as their integer value or as one of the names listed in EnumNames<E> (see
// Describe.h).
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool read(E& v, const Json& j, LoadContext&, std::string& err) {
        if (j.is_number_integer()) {
            long long x = 0;
            if (!readInteger(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), x,
                             err))
                return false;
            v = static_cast<E>(x);
            return true;
        }
        if constexpr (requires { EnumNames<E>::kNames; }) {
            if (j.is_string()) {
                auto s = j.get<std::string>();
                for (size_t i = 0; i < EnumNames<E>::kNames.size(); ++i)
                    if (s == EnumNames<E>::kNames[i]) {
                        v = static_cast<E>(i);
                        return true;
                    }
            }
        }
        err = "an enumeration value";
        return false;
    }
    static Json write(const E& v) { return Json(static_cast<int>(v)); }
};

std::string refPathOf(const GameObject* o);

// Reads {"ref": "path"} (resolved later through `resolve`) or null (calls `clear`).
bool readRef(const Json& j, LoadContext& ctx, std::string& err, const std::function<void()>& clear,
             LoadContext::Resolver resolve);

// References to objects: {"ref": "Path/To/Object"} or null.
template <>
struct FieldCodec<Ref<GameObject>> {
    static bool read(Ref<GameObject>& v, const Json& j, LoadContext& ctx, std::string& err);
    static Json write(const Ref<GameObject>& v);
};

// References to a component on an object: {"ref": "Path"} takes the first T on it.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool read(Ref<T>& v, const Json& j, LoadContext& ctx, std::string& err) {
        Ref<T>* field = &v;
        return readRef(
            j, ctx, err, [field] { field->reset(); },
            [field](GameObject* o, std::string& e) {
                T* c = o->getComponent<T>();
                if (!c) {
                    e = "a component of the referenced type on '" + o->name() + "'";
                    return false;
                }
                *field = Ref<T>(c);
                return true;
            });
    }
    static Json write(const Ref<T>& v) {
        return v ? Json{{"ref", refPathOf(&v->gameObject())}} : Json(nullptr);
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static bool read(std::vector<V>& v, const Json& j, LoadContext& ctx, std::string& err) {
        if (!j.is_array()) {
            err = "a list";
            return false;
        }
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string inner;
            if (!FieldCodec<V>::read(v[i], j[i], ctx, inner)) {
                err = "item " + std::to_string(i) + ": " + inner;
                return false;
            }
        }
        return true;
    }
    static Json write(const std::vector<V>& v) {
        Json out = Json::array();
        for (auto& x : v) out.push_back(FieldCodec<V>::write(x));
        return out;
    }
};

template <class V, size_t N>
struct FieldCodec<std::array<V, N>> {
    static bool read(std::array<V, N>& v, const Json& j, LoadContext& ctx, std::string& err) {
        if (!j.is_array() || j.size() != N) {
            err = "a list of " + std::to_string(N) + " items";
            return false;
        }
        for (size_t i = 0; i < N; ++i) {
            std::string inner;
            if (!FieldCodec<V>::read(v[i], j[i], ctx, inner)) {
                err = "item " + std::to_string(i) + ": " + inner;
                return false;
            }
        }
        return true;
    }
    static Json write(const std::array<V, N>& v) {
        Json out = Json::array();
        for (auto& x : v) out.push_back(FieldCodec<V>::write(x));
        return out;
    }
};

// Resource fields are written as their path: "material": "Materials/Pakistan".
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::void_t<decltype(ResourceTraits<T>::kExtensions)>> {
    static bool read(std::shared_ptr<T>& v, const Json& j, LoadContext& ctx, std::string& err) {
        if (j.is_null()) {
            v.reset();
            return true;
        }
        if (!j.is_string()) {
            err = "a resource path";
            return false;
        }
        if (!ctx.resources()) {
            err = "a resource path (no resources in this context)";
            return false;
        }
        v = ctx.resources()->load<T>(j.get<std::string>());
        if (!v) {
            err = "an existing resource, not '" + j.get<std::string>() + "'";
            return false;
        }
        return true;
    }
    static Json write(const std::shared_ptr<T>& v) {
        if (!v) return Json(nullptr);
        Engine* e = Engine::currentOrNull();
        std::string path = e ? e->resources().pathOf(v.get()) : std::string();
        return Json(path.empty() ? v->name : path);
    }
};

// An optional colour is written as [r, g, b(, a)] or null (defined with Shape, its user).
template <>
struct FieldCodec<std::optional<Color>> {
    static bool read(std::optional<Color>& v, const Json& j, LoadContext& ctx, std::string& err);
    static Json write(const std::optional<Color>& v);
};

// A button's call (OpBinding.h); defined in OpBinding.cpp.
template <>
struct FieldCodec<OpBinding> {
    static bool read(OpBinding& v, const Json& j, LoadContext& ctx, std::string& err);
    static Json write(const OpBinding& v);
};

// Kinds of argument an operation takes.
enum class ArgKind { None, Int, Float, Bool, String };

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const Json&, LoadContext&, std::string&)> read;
    std::function<Json(const Component&)> write;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

struct RoutineInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<Routine(Component&, const OpArg&)> make;
};

// What the engine knows of one component type: its name, fields, operations and routines.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<Component*(GameObject&)> add;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<RoutineInfo> routines;

    // These look through the base types too.
    const FieldInfo* field(std::string_view name) const;
    const OpInfo* op(std::string_view name) const;
    const RoutineInfo* routine(std::string_view name) const;
};

// Turns a button's or a call's argument into the kind an operation takes.
template <class A>
A opArgAs(const OpArg& arg) {
    if constexpr (std::is_same_v<A, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) return *s;
        return {};
    } else {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<A>(*i);
        if (auto* f = std::get_if<float>(&arg)) return static_cast<A>(*f);
        if (auto* b = std::get_if<bool>(&arg)) return static_cast<A>(*b);
        return A{};
    }
}

template <class A>
constexpr ArgKind argKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>)
        return ArgKind::Float;
    else
        return ArgKind::String;
}

// Fluent description of one component type, used by `static void describe(TypeBuilder<T>&)`.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V>
    TypeBuilder& field(std::string name, V T::*member) {
        info_.fields.push_back(
            FieldInfo{std::move(name),
                      [member](Component& c, const Json& j, LoadContext& ctx, std::string& err) {
                          return FieldCodec<V>::read(static_cast<T&>(c).*member, j, ctx, err);
                      },
                      [member](const Component& c) {
                          return FieldCodec<V>::write(static_cast<const T&>(c).*member);
                      }});
        return *this;
    }

    TypeBuilder& op(std::string name, void (T::*fn)()) {
        info_.ops.push_back(
            OpInfo{std::move(name), ArgKind::None,
                   [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class A>
    TypeBuilder& op(std::string name, void (T::*fn)(A)) {
        using D = std::decay_t<A>;
        info_.ops.push_back(OpInfo{
            std::move(name), argKindOf<A>(), [fn](Component& c, const OpArg& a) {
                (static_cast<T&>(c).*
                 fn)(static_cast<D>(opArgAs<std::conditional_t<std::is_enum_v<D>, int, D>>(a)));
            }});
        return *this;
    }

    TypeBuilder& routine(std::string name, Routine (T::*fn)()) {
        info_.routines.push_back(
            RoutineInfo{std::move(name), ArgKind::None,
                        [fn](Component& c, const OpArg&) { return (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class A>
    TypeBuilder& routine(std::string name, Routine (T::*fn)(A)) {
        using D = std::decay_t<A>;
        info_.routines.push_back(
            RoutineInfo{std::move(name), argKindOf<A>(), [fn](Component& c, const OpArg& a) {
                            return (static_cast<T&>(c).*fn)(opArgAs<D>(a));
                        }});
        return *this;
    }

private:
    TypeInfo& info_;
};

// The process-wide list of component types. Registration is idempotent.
class TypeRegistry {
public:
    static TypeRegistry& global();

    // Registers T under `name`, with `Base` (already registered) as its base type when given.
    template <class T, class Base = void>
    TypeInfo& add(std::string name) {
        if (TypeInfo* existing = findMutable(typeid(T))) return *existing;
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        if constexpr (!std::is_void_v<Base>) info->base = find(typeid(Base));
        if constexpr (!std::is_abstract_v<T>)
            info->add = [](GameObject& o) -> Component* { return o.addComponent<T>(); };
        TypeBuilder<T> builder(*info);
        if constexpr (requires { T::describe(builder); }) T::describe(builder);
        return insert(std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<const TypeInfo*> all() const;

private:
    TypeInfo* findMutable(std::type_index type);
    TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

}  // namespace wf
