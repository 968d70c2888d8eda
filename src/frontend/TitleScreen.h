#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

class AudioScript;

namespace wf {
class GameObject;
}  // namespace wf

// "StartScene", the title the boot screens, the fight's start-menu button and the garage's home
// button open: the game's name, its music and a button on to the menu.
class TitleScreen : public wf::Component {
public:
    wf::Ref<wf::GameObject> loading;  // shown while the menu loads
    wf::Ref<AudioScript> mAudioScript;

    void start() override;
    void Play();

    static void describe(wf::TypeBuilder<TitleScreen>& t);
};
