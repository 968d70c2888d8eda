#pragma once
#include <vector>

#include "farm/EasingCurve.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/Describe.h"

namespace wf {
class Text;
}
class AudioScript;
class Player;

// The wheel of fortune on the wheel itself (its z angle is the wheel's position): a spin picks
// a sector, turns the wheel onto it, stores the sector's prize as "Bet", announces the opponent
// and opens the fighter roster.
class Spin : public wf::Component {
public:
    std::vector<int> prize;  // by sector; sector i is under the pointer at anglePerItem * i
    std::vector<EasingCurve> animationCurves;
    wf::Ref<wf::GameObject> BetDialogue;
    wf::Ref<wf::GameObject> loading;
    wf::Ref<wf::Text> prizes;
    wf::Ref<wf::Text> opponentname;
    wf::Ref<Player> _player;
    wf::Ref<AudioScript> mAudioScript;
    bool spinning = false;
    bool startspining = false;
    float anglePerItem = 0;
    int randomTime = 0;
    int itemNumber = 0;

    void start() override;
    void update() override;

    void spin();
    wf::Routine SpinTheWheel(float time, float maxAngle);
    void betdialogue();
    void Success();

    // Degrees per sector: 360 divided by the number of sectors in whole degrees.
    static float anglePerItemFor(int sectors);
    // The angle a spin ends on: `turns` whole turns and then onto the sector.
    static float finalAngle(float perItem, int sector, int turns);

    static void describe(wf::TypeBuilder<Spin>& t);

private:
    float startAngle() const;
    void setAngle(float z);
};
