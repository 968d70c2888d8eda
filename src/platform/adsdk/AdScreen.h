#pragma once
#include "platform/engine/Engine.h"

namespace wf::adsdk {

// The full-screen advert's time on the screen (AdDisplay), the same in a window and in a
// headless replay: once a frame, after everything else of the frame, it counts the advert down
// by real time and holds the game's time at 0 while the advert covers it; a time scale the game
// sets meanwhile is the one it gets back. Nothing happens while no advert is up (headless
// adverts end by the networks' settings unless a script asks them to wait).
class AdScreen : public EngineSystem {
public:
    explicit AdScreen(Engine& engine) : engine_(engine) {}
    void draw() override;

private:
    Engine& engine_;
    bool holding_ = false;  // the game's time is held at 0 under an advert
    float heldScale_ = 1;
};

}  // namespace wf::adsdk
