#pragma once
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf {

// The ears of the scene, usually on the main camera. Disabling it silences every sound (they
// play on unheard); enabling it brings the sound back.
class AudioListener : public Component {
public:
    static void describe(TypeBuilder<AudioListener>& t);

    void onEnable() override;
    void onDisable() override;
};

}  // namespace wf
