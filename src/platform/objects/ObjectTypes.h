#pragma once

namespace wf {

// Registers the shapes and cameras with the global type registry (idempotent).
void registerObjectTypes();

}  // namespace wf
