#pragma once
#include <vector>

#include "crowd/population/Worker.h"

namespace Crowd {

// The worker definitions of a population manager.
struct workersDatabase {
    std::vector<Worker> list;
};

}  // namespace Crowd

template <>
struct wf::FieldCodec<Crowd::workersDatabase> {
    static bool read(Crowd::workersDatabase& v, const Json& j, LoadContext& ctx,
                     std::string& err) {
        if (!j.is_object() || (j.size() == 1 && !j.contains("list")) || j.size() > 1) {
            err = "an object with a \"list\" of worker definitions";
            return false;
        }
        if (!j.contains("list")) return true;
        return FieldCodec<std::vector<Crowd::Worker>>::read(v.list, j["list"], ctx, err);
    }
    static Json write(const Crowd::workersDatabase& v) {
        return Json{{"list", FieldCodec<std::vector<Crowd::Worker>>::write(v.list)}};
    }
};
