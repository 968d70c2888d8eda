/*
 * Draws a frame of the engine's scenes, with the pointer's state when an input is attached, and
 * counts it.
 */
#include "platform/window/WindowSystem.h"

#include "platform/window/WindowInput.h"

namespace wf {

WindowSystem::WindowSystem(Engine& engine, SDL_Renderer* renderer, WindowInput* input)
    : engine_(engine), renderer_(renderer), input_(input) {}

void WindowSystem::draw() {
    auto scenes = SceneRenderer::scenesOf(engine_);
    UiPointerState pointer;
    if (input_) {
        // Must come before pointerState, so that the hover tint fits where the UI is in this
        // frame.
        input_->refresh(renderer_.currentViewport());
        pointer = input_->pointerState();
    }
    renderer_.render(scenes, pointer);
    ++frames_;
}

}  // namespace wf
