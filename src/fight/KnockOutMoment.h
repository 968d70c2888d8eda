#pragma once
#include <string>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

namespace wf {
class GameObject;
class Text;
}  // namespace wf

// The moment a fighter goes down: the fight runs in slow motion for a little while (real
// seconds, so a slow fight does not stretch it), a banner says who fell, and the fighter still
// standing cheers over the one lying down (with a crow when it is the player). It only watches the
// bars: the delayed calls that open the continue offer or the results screen keep their own
// game-time delays, so they come no sooner than before and never in the frame of the knock-out.
class KnockOutMoment : public wf::Component {
public:
    wf::Ref<wf::GameObject> player;  // the player's fighter; rivals are the active opponents
    wf::Ref<wf::GameObject> banner;  // shown for `bannerSeconds` from the knock-out
    wf::Ref<wf::Text> caption;       // under the banner's title: who won the round
    std::string winText = "You win!";
    std::string loseText = "You are down!";
    float slowScale = 0.3f;      // the time scale of the slow motion
    float slowSeconds = 1.2f;    // real seconds of slow motion
    float bannerSeconds = 2.2f;  // real seconds the banner stays up

    void start() override;
    void update() override;
    void onDestroy() override;

    // True from a knock-out until the slow motion has run out.
    bool slowing() const { return slowing_; }

    static void describe(wf::TypeBuilder<KnockOutMoment>& t);

private:
    struct Watched {
        wf::Ref<wf::GameObject> fighter;
        bool down = false;
    };
    void watch(wf::GameObject& fighter);
    void knockedOut(wf::GameObject& loser);
    void revived(wf::GameObject& fighter);
    void endSlowMotion();
    std::vector<wf::GameObject*> standing(const wf::GameObject& except) const;

    std::vector<Watched> watched_;
    bool slowing_ = false;
    double since_ = 0;  // real time of the last knock-out
    bool bannerUp_ = false;
};
