/*
 * Converts a workersDatabase to and from its JSON form, leaving the list itself to the codec for a
 * vector of Worker.
 */
#include "crowd/population/workersDatabase.h"

#include "platform/reflection/TypeRegistry.h"

bool wf::FieldCodec<Crowd::workersDatabase>::read(Crowd::workersDatabase& v, const Json& j,
                                                  LoadContext& ctx, std::string& err) {
    // Passes {} and an object whose single key is "list"; {"x": 1} or a second key is refused.
    if (!j.is_object() || (j.size() == 1 && !j.contains("list")) || j.size() > 1) {
        err = "an object with a \"list\" of worker definitions";
        return false;
    }
    if (!j.contains("list")) return true;
    return FieldCodec<std::vector<Crowd::Worker>>::read(v.list, j["list"], ctx, err);
}

wf::Json wf::FieldCodec<Crowd::workersDatabase>::write(const Crowd::workersDatabase& v) {
    return Json{{"list", FieldCodec<std::vector<Crowd::Worker>>::write(v.list)}};
}
