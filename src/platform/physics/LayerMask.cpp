/*
 * Keeps one process-wide table of 32 layer names and turns names into indices and masks. Each read
 * or write of the table holds its mutex.
 */
#include "platform/physics/LayerMask.h"

#include <array>
#include <mutex>

namespace wf {
namespace {

struct Names {
    std::mutex lock;
    std::array<std::string, 32> names{"Default", "TransparentFX", "Ignore Raycast",
                                      "",        "Water",         "UI"};
};

Names& names() {
    static Names n;
    return n;
}

}  // namespace

int LayerMask::nameToLayer(std::string_view name) {
    // Slots without an initializer hold empty names, so an empty argument would otherwise match an
    // unnamed layer.
    if (name.empty()) return -1;
    Names& n = names();
    std::lock_guard<std::mutex> guard(n.lock);
    for (int i = 0; i < 32; ++i)
        if (n.names[i] == name) return i;
    return -1;
}

std::string LayerMask::layerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    Names& n = names();
    std::lock_guard<std::mutex> guard(n.lock);
    return n.names[layer];
}

void LayerMask::setLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) return;
    Names& n = names();
    std::lock_guard<std::mutex> guard(n.lock);
    n.names[layer] = std::move(name);
}

std::uint32_t LayerMask::getMask(std::initializer_list<std::string_view> list) {
    std::uint32_t mask = 0;
    // An unknown name gives -1, which bit() turns into 0. "Default" and "UI" are layers 0 and 5,
    // so together they give 1 | 32 = 33.
    for (std::string_view name : list) mask |= bit(nameToLayer(name));
    return mask;
}

}  // namespace wf
