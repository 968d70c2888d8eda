#pragma once
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

class AudioScript;

namespace wf {
class Button;
class GameObject;
}  // namespace wf

// The level-selection screen of the fight-only mode: as many level buttons, from the first, are
// usable as "levelsUnlocked" allows, and entering the screen switches the game into that mode.
// Button k (from 1) starts the fight-only fight at level k + 2: the mode's levels start at 3,
// as "UnlockedLevels1" does, and both keys grow together.
class levellockublock : public wf::Component {
public:
    static constexpr int kFirstLevel = 3;  // the level of the first button

    std::vector<wf::Ref<wf::Button>> buttons;
    int unlockedlevelnumbers = 0;
    wf::Ref<wf::GameObject> loading;    // shown while the fight loads
    wf::Ref<AudioScript> mAudioScript;  // from "Main Camera" when the scene starts

    // The screen created last; reads as null once it is gone.
    static wf::Ref<levellockublock> instance;

    void start() override;
    void update() override;

    // Bound to the level buttons with their level as the argument.
    void PlayLevel(int level);
    void HomeButton();

    static void describe(wf::TypeBuilder<levellockublock>& t);

private:
    void click();
};
