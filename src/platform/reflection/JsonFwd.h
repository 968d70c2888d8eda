#pragma once
#include <nlohmann/json_fwd.hpp>

namespace wf {

// The JSON value type by name only, for headers that declare readers taking one; their .cpp
// includes JsonFile.h.
using Json = nlohmann::json;

}  // namespace wf
