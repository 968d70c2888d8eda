#pragma once
#include <string>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

namespace wf {
class Animator;
class AudioSource;
}  // namespace wf

// The whoosh of a blow thrown: plays `source` each time the fighter's animator (on this
// object) enters one of the strike `states`, whoever starts it and whether it lands or not.
// Its own source, so the fighter's hit sounds never cut it off.
class StrikeSound : public wf::Component {
public:
    std::vector<std::string> states;
    wf::Ref<wf::AudioSource> source;

    void awake() override;
    void update() override;

    static void describe(wf::TypeBuilder<StrikeSound>& t);

private:
    wf::Ref<wf::Animator> anim_;
    int lastState_ = 0;
};
