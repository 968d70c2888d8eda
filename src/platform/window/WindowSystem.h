#pragma once
#include "platform/engine/Engine.h"
#include "platform/window/SceneRenderer.h"

struct SDL_Renderer;

namespace wf {

class WindowInput;

// Draws the engine's scenes at the drawing step of every frame (after the late updates), into
// the window's renderer; the caller presents.
class WindowSystem : public EngineSystem {
public:
    // `input` (may be null) supplies the pointer for the buttons' hover and pressed looks.
    WindowSystem(Engine& engine, SDL_Renderer* renderer, WindowInput* input = nullptr);

    void draw() override;
    SceneRenderer& renderer() { return renderer_; }
    long long framesDrawn() const { return frames_; }

private:
    Engine& engine_;
    SceneRenderer renderer_;
    WindowInput* input_;
    long long frames_ = 0;
};

}  // namespace wf
