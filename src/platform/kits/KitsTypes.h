#pragma once

namespace wf {

// Registers the camera kit and the car (idempotent); the physics types come first.
void registerKitsTypes();

}  // namespace wf
