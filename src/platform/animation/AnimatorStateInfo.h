#pragma once
#include <string_view>

namespace wf {

// What one layer is playing: the state's hashes, how far it has played and how long it is.
struct AnimatorStateInfo {
    int fullPathHash = 0;   // hash of "Base Layer.Walk"
    int shortNameHash = 0;  // hash of "Walk"
    // Played fraction: 0 at the start, 1 at the end of one pass, 2.5 halfway through the third
    // loop. It keeps growing past 1 for clips that do not loop (they hold their last pose).
    float normalizedTime = 0;
    float length = 0;  // seconds of one pass
    float speed = 1;   // the state's own speed (times its speed parameter)
    bool loop = false;

    // True for the state's short name ("Walk") or its full path ("Base Layer.Walk").
    bool isName(std::string_view name) const;
    bool valid() const { return fullPathHash != 0 || shortNameHash != 0; }
};

}  // namespace wf
