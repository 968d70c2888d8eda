#pragma once
#include <memory>
#include <vector>

#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"
#include "platform/reflection/Resources.h"

namespace wf {
class GameObject;
class Text;
}  // namespace wf

// A little burst beside a coin counter when coins change: a ring of coins flies out and fades,
// and the amount ("+700", "-500") floats off it. Spawned by the counter from a template and gone
// by itself after `seconds` of game time.
class CoinBurst : public wf::Component {
public:
    std::shared_ptr<wf::Template> piece;  // one coin of the ring: a Text or an Image
    int pieces = 8;
    float distance = 60;  // canvas pixels the coins fly
    float seconds = 0.8f;
    wf::Ref<wf::Text> amount;  // floats `rise` canvas pixels away from where it starts
    float rise = 18;
    wf::Color gainColor{1, 0.86f, 0.25f, 1};
    wf::Color lossColor{1, 0.42f, 0.35f, 1};

    // Starts the burst for a change of `delta` coins (a gain flies up, a payment falls).
    void play(long long delta);
    void update() override;

    float progress() const;  // 0 when it starts .. 1 when it is over
    const std::vector<wf::Ref<wf::GameObject>>& coins() const { return coins_; }

    static void describe(wf::TypeBuilder<CoinBurst>& t);

private:
    void place();

    std::vector<wf::Ref<wf::GameObject>> coins_;
    float age_ = 0;
    float amountStart_ = 0;
    bool gain_ = true;
    bool playing_ = false;
};
