#pragma once
#include <memory>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"
#include "platform/reflection/Resources.h"
#include "platform/time/Routine.h"

namespace wf {
class AudioSource;
class Text;
}  // namespace wf

// The coin display that counts up or down with a ticking sound and then commits the change to
// the balance "ToatlEarning". Several counts may run at once; each changes the balance by
// exactly its own amount, and the display shows the balance plus every running count's
// progress, so overlapping counts end on the true balance.
class Counter : public wf::Component {
public:
    float duration = 0.5f;
    wf::Ref<wf::Text> score;
    // A CoinBurst template, spawned on this object for every count it starts (none: no burst).
    std::shared_ptr<wf::Template> burst;
    // The ticking sound on the same object, found when the component is created.
    wf::Ref<wf::AudioSource> _audioSource;

    void awake() override;
    void onDisable() override;
    void onDestroy() override;

    // Both return at once; the balance changes when the count ends, `duration` seconds later.
    void Count(int amount);
    void CountNegative(int amount);

    // What the running counts will still add to the stored balance (negative for payments).
    long long pending() const;

    wf::Routine CountTo(int amount);
    wf::Routine CountFrom(int amount);

    static void describe(wf::TypeBuilder<Counter>& t);

private:
    struct Tally {
        long long delta = 0;
        float timer = 0;
    };

    // Starts the named routine, or commits `delta` at once when the object is inactive.
    void begin(const char* routine, int amount, long long delta);
    wf::Routine countBy(long long delta);
    // The value on show: the stored balance plus every running count's share so far.
    long long shownValue() const;
    void show();
    // Commits one count to the store and forgets it.
    void settle(std::shared_ptr<Tally> tally);  // by value: it may be the list's own entry
    void settleAll();

    std::vector<std::shared_ptr<Tally>> running_;
};
