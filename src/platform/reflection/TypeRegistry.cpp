/*
 * Converts JSON values to C++ field values and back, and holds the process-wide table in which
 * component types are found by name or by C++ type. A codec's read checks the shape of the JSON
 * and, on a mismatch, returns false with a phrase for what it expected, which LoadContext::error
 * can place after the file and JSON path. Object references take two steps: reading queues a path
 * with a resolver, and the field gets its target when that resolver runs. A base type has to be
 * registered before the types that name it, because the link is looked up once, at registration.
 */
#include "platform/reflection/TypeRegistry.h"

#include "platform/objects/GameObject.h"

namespace wf {

std::string LoadContext::error(std::string_view expected) const {
    return file_ + ": " + (where_.empty() ? "/" : where_) + ": expected " + std::string(expected);
}

void LoadContext::deferRef(std::string path, Resolver resolve) {
    // The JSON path is copied now because where_ will have moved on by the time the reference is
    // resolved.
    deferred_.push_back(Deferred{std::move(path), where_, std::move(resolve)});
}

// Leaves `out` untouched on failure. For an int field, 3000000000 fails the range test and `err`
// names the range, while 3.0 is stored as a float and gets "an integer".
bool readInteger(const Json& j, long long min, long long max, long long& out, std::string& err) {
    bool fits = false;
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        // Testing the sign of max first matters: a negative max cast to unsigned would become huge
        // and let everything through.
        fits = max >= 0 && u <= static_cast<std::uint64_t>(max);
        if (fits) out = static_cast<long long>(u);
    } else if (j.is_number_integer()) {
        auto i = j.get<std::int64_t>();
        fits = i >= min && i <= max;
        if (fits) out = i;
    }
    if (!j.is_number_integer())
        err = "an integer";
    else if (!fits)
        err = "an integer from " + std::to_string(min) + " to " + std::to_string(max);
    return fits;
}

bool FieldCodec<int>::read(int& v, const Json& j, LoadContext&, std::string& err) {
    long long x = 0;
    if (!readInteger(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), x, err))
        return false;
    v = static_cast<int>(x);
    return true;
}

bool FieldCodec<long long>::read(long long& v, const Json& j, LoadContext&, std::string& err) {
    return readInteger(j, std::numeric_limits<long long>::min(),
                       std::numeric_limits<long long>::max(), v, err);
}

// Vector callers pass the address of x, so their members must lie next to each other in order. A
// non-number midway leaves the earlier elements already written.
bool readFloats(const Json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

bool FieldCodec<Vec2>::read(Vec2& v, const Json& j, LoadContext&, std::string& err) {
    if (!readFloats(j, &v.x, 2)) {
        err = "[x, y]";
        return false;
    }
    return true;
}

bool FieldCodec<Vec3>::read(Vec3& v, const Json& j, LoadContext&, std::string& err) {
    if (!readFloats(j, &v.x, 3)) {
        err = "[x, y, z]";
        return false;
    }
    return true;
}

bool FieldCodec<Quat>::read(Quat& v, const Json& j, LoadContext&, std::string& err) {
    Vec3 e;
    if (!readFloats(j, &e.x, 3)) {
        err = "Euler angles [x, y, z] in degrees";
        return false;
    }
    v = Quat::euler(e);
    return true;
}

Json FieldCodec<Quat>::write(const Quat& v) {
    Vec3 e = v.eulerAngles();
    return Json::array({e.x, e.y, e.z});
}

bool FieldCodec<Color>::read(Color& v, const Json& j, LoadContext&, std::string& err) {
    float c[4] = {1, 1, 1, 1};
    // A list of the wrong length fails before anything is written, so [1, 0, 0] falls to the
    // second call and keeps the preset alpha of 1.
    if (!readFloats(j, c, 4) && !readFloats(j, c, 3)) {
        err = "a colour [r, g, b] or [r, g, b, a]";
        return false;
    }
    v = {c[0], c[1], c[2], c[3]};
    return true;
}

std::string refPathOf(const GameObject* o) {
    std::string path = o->name();
    for (const Transform* t = o->transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

bool readRef(const Json& j, LoadContext& ctx, std::string& err, const std::function<void()>& clear,
             LoadContext::Resolver resolve) {
    if (j.is_null()) {
        clear();
        return true;
    }
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
        err = "a reference {\"ref\": \"path\"} or null";
        return false;
    }
    ctx.deferRef(j["ref"].get<std::string>(), std::move(resolve));
    return true;
}

bool FieldCodec<Ref<GameObject>>::read(Ref<GameObject>& v, const Json& j, LoadContext& ctx,
                                       std::string& err) {
    // The resolver keeps this address, so the field must stay where it is until the deferred
    // references have been run.
    Ref<GameObject>* field = &v;
    return readRef(
        j, ctx, err, [field] { field->reset(); },
        [field](GameObject* o, std::string&) {
            *field = Ref<GameObject>(o);
            return true;
        });
}

Json FieldCodec<Ref<GameObject>>::write(const Ref<GameObject>& v) {
    return v ? Json{{"ref", refPathOf(v.get())}} : Json(nullptr);
}

// Searches from the derived type upwards, so a derived field hides a base field of the same name.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& o : t->ops)
            if (o.name == n) return &o;
    return nullptr;
}

const RoutineInfo* TypeInfo::routine(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& r : t->routines)
            if (r.name == n) return &r;
    return nullptr;
}

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry r;
    return r;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    for (auto& t : types_)
        if (t->type == type) return t.get();
    return nullptr;
}

TypeInfo* TypeRegistry::findMutable(std::type_index type) {
    for (auto& t : types_)
        if (t->type == type) return t.get();
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

// Entries are held by pointer so that growing the list does not move them; base links and returned
// references rely on that.
TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
    types_.push_back(std::move(info));
    return *types_.back();
}

}  // namespace wf
