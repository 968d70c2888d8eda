/*
 * Each count is a routine with its own Tally in running_, and the stored balance changes only when
 * settle() commits that tally. Until then the display adds each tally's partial share to the
 * stored balance. Whatever ends a count, its own routine or the object going away, passes through
 * settle(), which commits a tally only while it is still listed. An inactive object skips the
 * routine and writes the balance directly.
 */
#include "frontend/Counter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "core/Coins.h"
#include "core/PrefKeys.h"
#include "frontend/CoinBurst.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"

void Counter::describe(wf::TypeBuilder<Counter>& t) {
    t.field("duration", &Counter::duration)
        .field("score", &Counter::score)
        .field("burst", &Counter::burst)
        .op("Count", &Counter::Count)
        .op("CountNegative", &Counter::CountNegative)
        .routine("CountTo", &Counter::CountTo)
        .routine("CountFrom", &Counter::CountFrom);
}

void Counter::awake() {
    _audioSource = getComponent<wf::AudioSource>();
    if (!_audioSource) wf::Log::warning("Counter on '" + name() + "' has no ticking sound");
    if (score) score->text = std::to_string(wf::Prefs::getInt(PrefKeys::kCoins));
}

void Counter::Count(int amount) {
    begin("CountTo", amount, amount);
}

void Counter::CountNegative(int amount) {
    // Widened before negating, because the negative of the lowest int does not fit in an int.
    begin("CountFrom", amount, -static_cast<long long>(amount));
}

void Counter::begin(const char* routine, int amount, long long delta) {
    if (gameObject().activeInHierarchy()) {
        // The routine is looked up by this string, so it has to match a name registered in
        // describe().
        startRoutine(routine, amount);
        if (burst && delta != 0)
            if (wf::GameObject* b = gameObject().scene().instantiate(*burst, &transform()))
                if (auto* coins = b->getComponent<CoinBurst>()) coins->play(delta);
        return;
    }
    // An inactive object runs no routines; a purchase or reward asked of it still changes the
    // balance, at once, instead of being dropped.
    wf::Log::warning("Counter on '" + name() + "' is inactive; " + std::to_string(delta) +
                     " coins are committed without the count");
    // The sum is made in long long by saturatingAdd and has to fit the int the store holds.
    wf::Prefs::setInt(PrefKeys::kCoins,
                      Coins::saturatingAdd(wf::Prefs::getInt(PrefKeys::kCoins), delta));
    show();
}

wf::Routine Counter::CountTo(int amount) {
    return countBy(amount);
}

wf::Routine Counter::CountFrom(int amount) {
    return countBy(-static_cast<long long>(amount));
}

// The tally is shared between this routine and running_, so settleAll() can commit it while the
// routine is still waiting. With a duration of zero the loop is skipped and the amount is
// committed at once.
wf::Routine Counter::countBy(long long delta) {
    auto tally = std::make_shared<Tally>();
    tally->delta = delta;
    running_.push_back(tally);
    if (_audioSource) _audioSource->play();
    while (tally->timer < duration) {
        show();
        co_await wf::nextFrame();
        // Advanced after the wait, so the first frame shows the balance without this count's
        // share.
        tally->timer += wf::Time::deltaTime();
    }
    settle(tally);
}

long long Counter::pending() const {
    long long sum = 0;
    for (const auto& t : running_) sum += t->delta;
    return sum;
}

long long Counter::shownValue() const {
    double value = wf::Prefs::getInt(PrefKeys::kCoins);
    for (const auto& t : running_) {
        float progress = duration > 0 ? std::clamp(t->timer / duration, 0.0f, 1.0f) : 1.0f;
        // With 1000 stored, a +700 count halfway through and a -500 count a quarter through, the
        // value is 1000 + 350 - 125 = 1225.
        value += static_cast<double>(t->delta) * progress;
    }
    // Halves go to the even neighbour (102.5 shows 102, 103.5 shows 104). Doubles keep large
    // balances exact where single precision would not.
    return static_cast<long long>(
        std::nearbyint(std::clamp(value, double{INT_MIN}, double{INT_MAX})));
}

void Counter::show() {
    if (score) score->text = " " + std::to_string(shownValue());
}

void Counter::settle(std::shared_ptr<Tally> tally) {
    auto it = std::find(running_.begin(), running_.end(), tally);
    if (it == running_.end()) return;  // already committed
    // Removed before the balance is written and shown; if it were still listed, show() would count
    // its delta twice.
    running_.erase(it);
    wf::Prefs::setInt(PrefKeys::kCoins,
                      Coins::saturatingAdd(wf::Prefs::getInt(PrefKeys::kCoins), tally->delta));
    show();
    // The ticking is shared by the counts, so it stops only with the last one.
    if (running_.empty() && _audioSource) _audioSource->stop();
}

void Counter::settleAll() {
    while (!running_.empty()) settle(running_.front());
}

void Counter::onDisable() {
    // Deactivating the object or leaving the scene stops the routines; the coins they were
    // counting are committed now rather than lost. Disabling the component alone leaves the
    // counts running, and they commit themselves.
    if (!gameObject().activeInHierarchy() || destroyRequested()) settleAll();
}

// After onDisable has already settled the counts the list is empty and this does nothing, so no
// amount is committed twice.
void Counter::onDestroy() {
    settleAll();
}
