/*
 * Converts a worker definition from and to JSON. Reading first rejects anything but an object and
 * any unknown key, then reads the fields one by one. A missing key is no error, which lets a scene
 * name only the values it changes.
 */
#include "crowd/population/Worker.h"

#include "platform/reflection/TypeRegistry.h"

namespace wf {
namespace {
template <class V>
bool readKey(const Json& j, const char* key, V& out, LoadContext& ctx, std::string& err) {
    // Success without touching out, so the field keeps the value it had.
    if (!j.contains(key)) return true;
    std::string inner;
    if (FieldCodec<V>::read(out, j[key], ctx, inner)) return true;
    // Puts the key in front of the inner message, so the error tells which field failed.
    err = std::string(key) + ": " + inner;
    return false;
}
}  // namespace

bool FieldCodec<Crowd::Worker>::read(Crowd::Worker& v, const Json& j, LoadContext& ctx,
                                     std::string& err) {
    if (!j.is_object()) {
        err = "a worker definition (an object)";
        return false;
    }
    // Must list the same keys as the reads below: a key read there but absent here would be
    // rejected as unknown.
    static constexpr const char* kKeys[] = {"type",
                                            "count",
                                            "actor",
                                            "baseAnchor",
                                            "radiusAttraction",
                                            "animationProduction",
                                            "deliveryLocation",
                                            "freedomDelivery",
                                            "animationTransaction"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : kKeys) known = known || it.key() == k;
        if (!known) {
            err = "a worker definition without the unknown key '" + it.key() + "'";
            return false;
        }
    }
    // Stops at the first failure, so err describes that field alone, and the fields read before it
    // have already been changed in v.
    return readKey(j, "type", v.type, ctx, err) && readKey(j, "count", v.count, ctx, err) &&
           readKey(j, "actor", v.actor, ctx, err) &&
           readKey(j, "baseAnchor", v.baseAnchor, ctx, err) &&
           readKey(j, "radiusAttraction", v.radiusAttraction, ctx, err) &&
           readKey(j, "animationProduction", v.animationProduction, ctx, err) &&
           readKey(j, "deliveryLocation", v.deliveryLocation, ctx, err) &&
           readKey(j, "freedomDelivery", v.freedomDelivery, ctx, err) &&
           readKey(j, "animationTransaction", v.animationTransaction, ctx, err);
}

Json FieldCodec<Crowd::Worker>::write(const Crowd::Worker& v) {
    // Writes just the four plain values, with the type as its number, such as 1 for Two_States.
    // The template, object and clip references are not part of the output.
    return Json{{"type", static_cast<int>(v.type)},
                {"count", v.count},
                {"radiusAttraction", v.radiusAttraction},
                {"freedomDelivery", v.freedomDelivery}};
}

}  // namespace wf
