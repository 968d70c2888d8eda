/*
 * Spins a prize wheel and leads from its result to the fighter selection. A press only sets
 * startspining; update sees it, draws the duration and sector, and starts the SpinTheWheel
 * routine, which turns the wheel over many frames. When it lands, the prize is stored as "Bet",
 * then betdialogue and Success follow one another through delayed invokes. The spinning and
 * startspining flags keep a second routine from starting while one is running.
 */
#include "farm/Spin.h"

#include <algorithm>
#include <cmath>

#include "core/CountryTable.h"
#include "farm/Player.h"
#include "frontend/AudioScript.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"

void Spin::describe(wf::TypeBuilder<Spin>& t) {
    t.field("prize", &Spin::prize)
        .field("animationCurves", &Spin::animationCurves)
        .field("BetDialogue", &Spin::BetDialogue)
        .field("loading", &Spin::loading)
        .field("prizes", &Spin::prizes)
        .field("opponentname", &Spin::opponentname)
        .field("_player", &Spin::_player)
        .op("spin", &Spin::spin)
        .op("betdialogue", &Spin::betdialogue)
        .op("Success", &Spin::Success);
}

// Integer division drops the remainder: 8 sectors give 45 degrees, 7 give 51. No sectors give 0
// instead of a division by zero.
float Spin::anglePerItemFor(int sectors) {
    return sectors > 0 ? static_cast<float>(360 / sectors) : 0.0f;
}

// With 45 degrees per sector, sector 3 and 2 turns, this gives 135 + 720 = 855.
float Spin::finalAngle(float perItem, int sector, int turns) {
    return perItem * static_cast<float>(sector) + static_cast<float>(turns) * 360.0f;
}

void Spin::start() {
    spinning = false;
    anglePerItem = anglePerItemFor(static_cast<int>(prize.size()));
    if (wf::GameObject* cam = gameObject().scene().find("Main Camera"))
        mAudioScript = cam->getComponent<AudioScript>();
    if (prize.empty()) wf::Log::warning("Spin: the wheel has no prizes");
}

void Spin::spin() {
    if (mAudioScript) mAudioScript->playButtonClickSound();
    startspining = true;
}

void Spin::update() {
    if (!startspining || spinning) return;
    if (prize.empty()) {
        startspining = false;  // nothing to win: the press is dropped
        return;
    }
    randomTime = wf::Random::range(1, 4);
    // The result indexes prize later, so the upper bound has to be exclusive and prize must not
    // shrink during the spin.
    itemNumber = wf::Random::range(0, static_cast<int>(prize.size()));
    if (mAudioScript) mAudioScript->playHornClickSound();
    // Marked at once, so that the next frame does not start a second spin before this one runs.
    spinning = true;
    // randomTime sets both length and distance: 2 means 10 seconds and two whole turns, so longer
    // spins also travel further.
    startRoutine(SpinTheWheel(static_cast<float>(randomTime) * 5.0f,
                              finalAngle(anglePerItem, itemNumber, randomTime)));
}

// fmod keeps the sign of its input, so -30 stays -30 and is lifted to 330; the result lies between
// 0 and 360.
float Spin::startAngle() const {
    float z = std::fmod(transform().localEulerAngles().z, 360.0f);
    return z < 0 ? z + 360.0f : z;
}

void Spin::setAngle(float z) {
    transform().setLocalEulerAngles({0, 0, z});
}

wf::Routine Spin::SpinTheWheel(float time, float maxAngle) {
    spinning = true;
    float timer = 0;
    float from = startAngle();
    // Turns the absolute end angle into the distance still to travel. From 30 to 855 that is 825,
    // so the wheel stops at 855, which looks the same as 135, whatever angle it started from.
    maxAngle -= from;
    // One curve is drawn for the whole spin; with none the motion is linear. The pointer refers
    // into animationCurves, so that list must not be changed while the routine runs.
    const EasingCurve* curve = nullptr;
    if (!animationCurves.empty())
        curve = &animationCurves[static_cast<size_t>(
            wf::Random::range(0, static_cast<int>(animationCurves.size())))];
    wf::Log::info("Animation Curve is:" + std::to_string(animationCurves.size()));
    while (timer < time) {
        float share = curve ? curve->evaluate(timer / time) : timer / time;
        setAngle(from + maxAngle * share);
        timer += wf::Time::deltaTime();
        co_await wf::nextFrame();
    }
    // The loop ends without drawing the full share, and a curve need not end at 1, so the exact
    // final angle is set here.
    setAngle(from + maxAngle);
    spinning = false;
    // Clearing the request here also drops presses made while the wheel was turning.
    startspining = false;
    if (mAudioScript) mAudioScript->pStopHornClickSound();
    int won = prize[static_cast<size_t>(itemNumber)];
    if (prizes) prizes->text = "Bet: " + std::to_string(won);
    wf::Prefs::setInt("Bet", won);
    invoke("betdialogue", 1);
}

void Spin::betdialogue() {
    // The cat met is named as the buttons and the fight name it (its country's display name);
    // a name that is no country's key is shown as it stands.
    std::string name = _player ? _player->countryname : std::string();
    if (const Country* c = CountryTable::findByOpponentKey(name))
        name = std::string(c->displayName);
    if (opponentname) opponentname->text = name;
    if (BetDialogue) BetDialogue->setActive(true);
    // The delay keeps the bet dialogue on screen before Success shows the loading object and
    // changes scene.
    invoke("Success", 4);
}

void Spin::Success() {
    if (loading) loading->setActive(true);
    wf::Log::info("scuess");
    gameObject().scene().engine().scenes().loadScene("PlayerSelection");
}
