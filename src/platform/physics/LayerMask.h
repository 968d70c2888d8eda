#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace wf {

// Names of the 32 object layers, and masks made from them. Layers 0 to 5 are named by the
// engine ("Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"); a game names the
// others once at start-up.
struct LayerMask {
    // Index of the named layer, or -1.
    static int nameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static std::string layerToName(int layer);
    // Names layer 0..31; call before the scenes that use the name load.
    static void setLayerName(int layer, std::string name);
    // Mask with the bits of the named layers; unknown names add nothing.
    static std::uint32_t getMask(std::initializer_list<std::string_view> names);
    // The bit of one layer (0 for an out-of-range layer).
    static std::uint32_t bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
};

}  // namespace wf
