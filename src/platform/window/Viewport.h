#pragma once

namespace wf {

// The game's 16:9 area inside a window of any shape, in output pixels (origin top left). The
// rest of the window shows as black bars.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;

    // The largest centred area of `aspect` (width / height) that fits the output.
    static Viewport fit(int outputWidth, int outputHeight, float aspect = 16.0f / 9.0f);
    bool contains(float px, float py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

}  // namespace wf
