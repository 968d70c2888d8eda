#pragma once

namespace Crowd {

// Registers the crowd's component types with the engine so scenes and delayed calls can name
// them. Safe to call more than once.
void registerCrowdTypes();

}  // namespace Crowd
