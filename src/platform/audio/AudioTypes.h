#pragma once

namespace wf {

// Registers the audio source and listener (idempotent).
void registerAudioTypes();

}  // namespace wf
