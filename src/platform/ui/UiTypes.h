#pragma once

namespace wf {

// Registers the canvas, texts, images, buttons, UI animations and the tween runner (idempotent).
void registerUiTypes();

}  // namespace wf
