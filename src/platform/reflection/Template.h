#pragma once
#include <string>

#include "platform/reflection/JsonFile.h"

namespace wf {

// An object tree to copy into scenes (the same object format as scene files), loaded as the
// resource "Prefabs/<name>" from a .prefab.json file.
struct Template {
    std::string name;
    std::string file;
    Json object;
};

}  // namespace wf
