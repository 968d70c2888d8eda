#pragma once
#include <string>
#include <vector>

#include "crowd/population/Worker.h"
#include "platform/reflection/Describe.h"
#include "platform/reflection/JsonFwd.h"

namespace Crowd {

// The worker definitions of a population manager.
struct workersDatabase {
    std::vector<Worker> list;
};

}  // namespace Crowd

// In scene files: {"list": [worker definitions]}; {} is an empty list.
template <>
struct wf::FieldCodec<Crowd::workersDatabase> {
    static bool read(Crowd::workersDatabase& v, const Json& j, LoadContext& ctx, std::string& err);
    static Json write(const Crowd::workersDatabase& v);
};
