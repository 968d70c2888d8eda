#pragma once

namespace wf {
class Scene;
}

// The fighters' strike volumes are found by object name anywhere in the scene (both sides switch
// the other side's volumes off when a contact ends), so both go through this one lookup.
class StrikeVolumes {
public:
    // Switches the capsule volume of the object with that name; a missing object or volume is
    // skipped.
    static void setEnabled(wf::Scene& scene, const char* name, bool enabled);
};
